/*
 * Stores scheduled notifications, one pending entry per id. The desktop service reads its JSON
 * file once, in the constructor, and from then on works from pending_, writing the whole list back
 * after each change. A file it cannot use is moved aside, and if even that fails the service runs
 * from memory. The recording service keeps the raw calls and works out the pending list when
 * asked.
 */
#include "engine/services/Notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_map>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileBytes.h"
#include "engine/core/JsonInteger.h"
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

// Replays the calls in order. Scheduling ids 5, 7, 5 gives two entries: the second call for 5
// takes the first one's place, ahead of 7.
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
  std::string text, why;
  const ReadStatus read = ReadFileText(file_, text, kNotificationsFileLimit, why);
  // A missing file is the normal first run: nothing is pending and there is nothing to move aside.
  if (read == ReadStatus::Missing) return;
  nlohmann::json j;
  // With exceptions turned off, bad JSON gives a discarded value, which is tested below.
  if (read == ReadStatus::Ok) j = nlohmann::json::parse(text, nullptr, false);
  std::vector<Entry> loaded;
  // Where each id sits in loaded, so a file of many entries loads in linear time.
  std::unordered_map<int, size_t> at;
  bool broken = read != ReadStatus::Ok || j.is_discarded() || !j.is_array();
  // After a failed read, why keeps the text ReadFileText gave. The text set here is used only if
  // the file turns out broken.
  if (read == ReadStatus::Ok)
    why = j.is_discarded() ? "it is not valid JSON" : "it is not a JSON array";
  bool rewrite = false;
  if (!broken) {
    try {
      for (auto& o : j) {
        // An element that is not an object is skipped without making the file broken; it is gone
        // from the file at the next write.
        if (!o.is_object()) continue;
        Entry e;
        auto& r = e.request;
        // A field that is there must hold an integer of its own range; a missing one reads 0.
        auto integer = [&](const char* key, auto& field) {
          using T = std::remove_reference_t<decltype(field)>;
          // This also overrides the struct's defaults: sound, vibrate and lights start at 1 in a
          // new request but read 0 when the file lacks them.
          field = 0;
          auto it = o.find(key);
          if (it == o.end()) return;
          auto v = JsonInteger<T>(*it);
          if (!v) broken = true;
          field = v.value_or(0);
        };
        integer("id", r.id);
        integer("delayMs", r.delayMs);
        // value() gives the fallback for a missing key but throws when the key holds something
        // other than a string; the catch below then marks the file broken.
        r.title = o.value("title", "");
        r.message = o.value("message", "");
        r.message2 = o.value("message2", "");
        integer("sound", r.sound);
        integer("vibrate", r.vibrate);
        integer("lights", r.lights);
        r.bigIcon = o.value("bigIcon", "");
        r.smallIcon = o.value("smallIcon", "");
        integer("color", r.color);
        integer("executeMode", r.executeMode);
        r.mainActivity = o.value("mainActivity", "");
        e.scheduledAt = o.value("scheduledAt", "");
        // One bad number rejects the whole file, not just its entry: loaded is local, so pending_
        // has not been touched yet.
        if (broken) {
          why = "an entry holds a number out of its range";
          break;
        }
        // One pending notification per id: a later entry replaces the earlier in its place, as a
        // schedule does.
        auto [same, added] = at.try_emplace(r.id, loaded.size());
        // try_emplace stores the index only for a new id. For ids 5, 7, 5 the third entry finds
        // index 0 and overwrites it, so loaded stays at two.
        if (added) {
          loaded.push_back(std::move(e));
        } else {
          loaded[same->second] = std::move(e);
          rewrite = true;
        }
      }
    } catch (const nlohmann::json::exception&) {
      broken = true;  // a value of the wrong kind
      why = "an entry holds a value of the wrong kind";
    }
  }
  if (!broken) {
    // Only the newest kMaxPending ids are kept, as scheduling them in order would have kept.
    if (loaded.size() > kMaxPending) {
      Log::Warning("Notification file " + file_.string() + " holds " +
                   std::to_string(loaded.size()) + " pending notifications; keeping the last " +
                   std::to_string(kMaxPending));
      // With 1003 entries the first 3 go. The indexes in at no longer match after this, but
      // nothing reads them any more.
      loaded.erase(loaded.begin(), loaded.end() - kMaxPending);
      rewrite = true;
    }
    pending_ = std::move(loaded);
    // The file is written at load only when duplicates or surplus entries were dropped, so that it
    // matches memory again.
    if (rewrite) Write();
    return;
  }
  // The broken file is kept for a look, not written over; what it held is lost to the service
  // until its callers schedule again.
  std::string error;
  std::filesystem::path aside = MoveAside(file_, error);
  if (aside.empty()) {
    Log::Error("Notification file " + file_.string() + " is broken (" + why +
               ") and could not be moved aside: " + error +
               "; pending notifications are kept in memory only");
    // Stops Write from replacing the broken file, which is still in its place.
    keepOffFile_ = true;
    return;
  }
  Log::Warning("Notification file " + file_.string() + " is broken (" + why + "); moved it to " +
               aside.string() + " and starting with none pending");
}

void DesktopNotifications::Schedule(const NotificationRequest& request) {
  Entry e{request, FormatUtcIso8601(UtcNow())};
  // A known id is replaced where it stands and keeps its age in the list, so rescheduling does not
  // save it from being the next one dropped.
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Entry& p) { return p.request.id == request.id; });
  if (it != pending_.end()) {
    *it = std::move(e);
  } else {
    if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());  // the oldest goes
    pending_.push_back(std::move(e));
  }
  Write();
}

void DesktopNotifications::Write() {
  if (keepOffFile_) return;  // reported at load
  nlohmann::json j = nlohmann::json::array();
  for (auto& e : pending_) j.push_back(ToJson(e.request, e.scheduledAt));
  std::error_code ec;
  // The result in ec is not looked at; the write below reports its own failure.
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
