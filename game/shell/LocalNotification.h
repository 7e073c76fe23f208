#pragma once
// The game's one call into the phone's local-notification service, shared by the game manager's
// reminder and the daily bonus's. It fills the plug-in's argument list: the delay in whole
// seconds becomes milliseconds, the colour drops its alpha, the small icon is always
// "notify_icon_small".
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/services/Notifications.h"

namespace inkvale {

// The fully qualified class name of the phone build's main activity.
inline constexpr const char* kMainActivity = "com.inkvale.game.MainActivity";
inline constexpr const char* kSmallIcon = "notify_icon_small";

struct LocalNotification {
  static void SendNotification(
      int id, int64_t delaySeconds, const std::string& title, const std::string& message,
      ink::Color32 color, bool sound = true, bool vibrate = true, bool lights = true,
      const std::string& bigIcon = "",
      ink::NotificationExecuteMode executeMode = ink::NotificationExecuteMode::Inexact);
};

}  // namespace inkvale
