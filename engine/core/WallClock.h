#pragma once
// The game's wall clock: every read of the date and time goes through the scene's WallClock, so a
// run can be set to a moment (--now, or a test) and then moves on with game time, and two runs
// set alike read the same times. Local times are civil times (no time zone in the arithmetic):
// the difference of two local times is the difference of their fields, as the player's calendar
// shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneModule.h"

namespace ink {

class Scene;

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  // Seconds since 1970-01-01 00:00:00 on the same calendar, and back.
  int64_t ToCivilSeconds() const;
  static LocalDateTime FromCivilSeconds(int64_t seconds);
  bool operator==(const LocalDateTime&) const = default;
};

// "YYYY-MM-DDTHH:MM:SS", every field checked (a 30 February is refused).
std::optional<LocalDateTime> ParseIsoLocal(std::string_view text);
std::string FormatIsoLocal(const LocalDateTime& t);

// The general date-and-time form of US English: "M/d/yyyy h:mm:ss AM". Parsing takes that form
// (one or two digits for month, day and hour), a 24-hour time without AM/PM, or a date alone
// (midnight); anything else, or a field out of range, gives nothing.
std::string FormatUsGeneral(const LocalDateTime& t);
std::optional<LocalDateTime> ParseUsGeneral(std::string_view text);

// UTC seconds since the epoch as ISO 8601 ("2026-12-23T05:30:00Z").
std::string FormatUtcIso8601(int64_t epochSeconds);

class WallClock : public SceneModule {
 public:
  enum class Follows {
    System,    // the system clock (the windowed game)
    GameTime,  // a start moment, then the scene's unscaled game time (headless runs)
  };
  // GameTime starts at the system's current time.
  explicit WallClock(const Scene& scene, Follows follows = Follows::System);

  // From now on the clock reads t and moves on with game time.
  void Set(const LocalDateTime& t);
  Follows follows() const { return follows_; }

  LocalDateTime Now() const;  // local time, whole seconds
  int64_t NowUtc() const;     // seconds since the epoch

 private:
  double GameSeconds() const;
  const Scene& scene_;
  Follows follows_;
  int64_t anchorCivil_ = 0;  // local civil seconds at anchorGame_
  double anchorGame_ = 0;
};

// The current scene's clock, or the system clock when the scene has none.
LocalDateTime LocalNow();
int64_t UtcNow();

}  // namespace ink
