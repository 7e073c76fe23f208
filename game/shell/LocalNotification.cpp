/*
 * Hands a reminder to the current scene's notification module; with no scene or no module it logs
 * a warning and schedules nothing.
 */
#include "game/shell/LocalNotification.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace inkvale {

void LocalNotification::SendNotification(int id, int64_t delaySeconds, const std::string& title,
                                         const std::string& message, ink::Color32 color, bool sound,
                                         bool vibrate, bool lights, const std::string& bigIcon,
                                         ink::NotificationExecuteMode executeMode) {
  ink::Scene* scene = ink::Scene::Current();
  auto* service = scene ? scene->GetModule<ink::Notifications>() : nullptr;
  if (!service) {
    ink::Log::Warning("No notification service; reminder " + std::to_string(id) + " not scheduled");
    return;
  }
  // Packed as 0xRRGGBB: (255, 128, 0) becomes 0xFF8000.
  int rgb = (color.r << 16) | (color.g << 8) | color.b;
  // A delay of 90 seconds goes out as 90000. The message fills two neighbouring arguments, and the
  // switches travel as 1 or 0.
  service->ScheduleLocalNotification(id, delaySeconds * 1000, title, message, message,
                                     sound ? 1 : 0, vibrate ? 1 : 0, lights ? 1 : 0, bigIcon,
                                     kSmallIcon, rgb, static_cast<int>(executeMode), kMainActivity);
}

}  // namespace inkvale
