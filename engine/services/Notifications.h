#pragma once
// Local notifications: the phone's service that shows a notification after a delay, whether or
// not the app still runs. Each is scheduled under an id; scheduling an id again replaces the
// pending one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneModule.h"

namespace ink {

enum class NotificationExecuteMode { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };

// The thirteen arguments of the phone plug-in's call, in their order. What to pass in each is the
// caller's business; the service stores and hands them on as given.
struct NotificationRequest {
  int id = 0;
  int64_t delayMs = 0;
  std::string title;
  std::string message;
  std::string message2;
  int sound = 1;
  int vibrate = 1;
  int lights = 1;
  std::string bigIcon;
  std::string smallIcon;
  int color = 0;  // 0xRRGGBB
  int executeMode = 0;
  std::string mainActivity;
};

class Notifications : public SceneModule {
 public:
  // The plug-in's call, argument for argument.
  void ScheduleLocalNotification(int id, int64_t delayMs, const std::string& title,
                                 const std::string& message, const std::string& message2, int sound,
                                 int vibrate, int lights, const std::string& bigIcon,
                                 const std::string& smallIcon, int color, int executeMode,
                                 const std::string& mainActivity) {
    Schedule({id, delayMs, title, message, message2, sound, vibrate, lights, bigIcon, smallIcon,
              color, executeMode, mainActivity});
  }
  virtual void Schedule(const NotificationRequest& request) = 0;
  // Pending notifications, one per id, in the order they were first scheduled.
  virtual std::vector<NotificationRequest> Pending() const = 0;
};

// Keeps everything in memory and records every call, for tests.
class RecordingNotifications : public Notifications {
 public:
  void Schedule(const NotificationRequest& request) override;
  std::vector<NotificationRequest> Pending() const override;
  const std::vector<NotificationRequest>& calls() const { return calls_; }

 private:
  std::vector<NotificationRequest> calls_;
};

// The desktop build's service: pending notifications live in dataDir/notifications.json, a JSON
// array with one object per id, each holding the call's arguments plus scheduledAt (UTC,
// ISO 8601). The file is written atomically on every call. At most kMaxPending ids are kept (the
// game schedules two): scheduling one more drops the oldest, and a file holding more keeps its
// last ones.
class DesktopNotifications : public Notifications {
 public:
  static constexpr size_t kMaxPending = 1000;
  explicit DesktopNotifications(std::filesystem::path dataDir);
  void Schedule(const NotificationRequest& request) override;
  std::vector<NotificationRequest> Pending() const override;
  const std::filesystem::path& filePath() const { return file_; }

 private:
  struct Entry {
    NotificationRequest request;
    std::string scheduledAt;
  };
  void Load();
  void Write();
  std::filesystem::path file_;
  std::vector<Entry> pending_;
  bool keepOffFile_ = false;  // a broken file could not be moved aside
};

}  // namespace ink
