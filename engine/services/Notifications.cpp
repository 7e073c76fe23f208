#include "engine/services/Notifications.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace ink {

namespace {

nlohmann::json ToJson(const NotificationRequest& r, const std::string& scheduledAt) {
  return {{"id", r.id},
          {"delayMs", r.delayMs},
          {"title", r.title},
          {"message", r.message},
          {"message2", r.message2},
          {"sound", r.sound},
          {"vibrate", r.vibrate},
          {"lights", r.lights},
          {"bigIcon", r.bigIcon},
          {"smallIcon", r.smallIcon},
          {"color", r.color},
          {"executeMode", r.executeMode},
          {"mainActivity", r.mainActivity},
          {"scheduledAt", scheduledAt}};
}

}  // namespace

void RecordingNotifications::Schedule(const NotificationRequest& request) {
  calls_.push_back(request);
}

std::vector<NotificationRequest> RecordingNotifications::Pending() const {
  std::vector<NotificationRequest> out;
  for (auto& c : calls_) {
    auto it = std::find_if(out.begin(), out.end(), [&](auto& p) { return p.id == c.id; });
    if (it != out.end())
      *it = c;
    else
      out.push_back(c);
  }
  return out;
}

DesktopNotifications::DesktopNotifications(std::filesystem::path dataDir)
    : file_(dataDir / "notifications.json") {
  Load();
}

void DesktopNotifications::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  std::vector<Entry> loaded;
  bool broken = j.is_discarded() || !j.is_array();
  if (!broken) {
    try {
      for (auto& o : j) {
        if (!o.is_object()) continue;
        Entry e;
        auto& r = e.request;
        r.id = o.value("id", 0);
        r.delayMs = o.value("delayMs", int64_t{0});
        r.title = o.value("title", "");
        r.message = o.value("message", "");
        r.message2 = o.value("message2", "");
        r.sound = o.value("sound", 0);
        r.vibrate = o.value("vibrate", 0);
        r.lights = o.value("lights", 0);
        r.bigIcon = o.value("bigIcon", "");
        r.smallIcon = o.value("smallIcon", "");
        r.color = o.value("color", 0);
        r.executeMode = o.value("executeMode", 0);
        r.mainActivity = o.value("mainActivity", "");
        e.scheduledAt = o.value("scheduledAt", "");
        loaded.push_back(std::move(e));
      }
    } catch (const nlohmann::json::exception&) {
      broken = true;  // a value of the wrong kind
    }
  }
  if (!broken) {
    pending_ = std::move(loaded);
    return;
  }
  // The broken file is kept for a look, not written over; what it held is lost to the service
  // until its callers schedule again.
  std::string error;
  std::filesystem::path aside = MoveAside(file_, error);
  if (aside.empty()) {
    Log::Error("Notification file " + file_.string() + " is broken and could not be moved aside: " +
               error + "; pending notifications are kept in memory only");
    keepOffFile_ = true;
    return;
  }
  Log::Warning("Notification file " + file_.string() + " is broken; moved it to " + aside.string() +
               " and starting with none pending");
}

void DesktopNotifications::Schedule(const NotificationRequest& request) {
  Entry e{request, FormatUtcIso8601(UtcNow())};
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Entry& p) { return p.request.id == request.id; });
  if (it != pending_.end())
    *it = std::move(e);
  else
    pending_.push_back(std::move(e));
  Write();
}

void DesktopNotifications::Write() {
  if (keepOffFile_) return;  // reported at load
  nlohmann::json j = nlohmann::json::array();
  for (auto& e : pending_) j.push_back(ToJson(e.request, e.scheduledAt));
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(file_, j.dump(2) + "\n", error))
    Log::Error("Could not write notifications to " + file_.string() + ": " + error);
}

std::vector<NotificationRequest> DesktopNotifications::Pending() const {
  std::vector<NotificationRequest> out;
  for (auto& e : pending_) out.push_back(e.request);
  return out;
}

}  // namespace ink
