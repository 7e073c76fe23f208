/*
 * Tells the date and time, either from the system or from a set date that advances with the
 * scene's unscaled time, and converts dates to and from text. Dates are turned into civil seconds,
 * a count from 1970 that ignores time zones, so that adding elapsed seconds is plain arithmetic.
 * The parsers take text apart with Digits and Expect, then check the result with Valid. LocalNow
 * and UtcNow ask the current scene's WallClock and fall back to the system clock without one.
 */
#include "engine/core/WallClock.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/core/Scene.h"

namespace ink {

namespace {

// Days from 1970-01-01 on the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: day -1 gives 1969-12-31.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// m must be 1 to 12, as it indexes the table; Valid checks the month before it calls this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

bool Valid(const LocalDateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Reads minDigits..maxDigits decimal digits at pos.
bool Digits(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& out) {
  size_t start = pos;
  while (pos < s.size() && pos - start < size_t(maxDigits) && s[pos] >= '0' && s[pos] <= '9') ++pos;
  // pos may have moved even on failure; the parsers give up then, so it is not rewound.
  if (pos - start < size_t(minDigits)) return false;
  std::from_chars(s.data() + start, s.data() + pos, out);
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

LocalDateTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

int64_t LocalDateTime::ToCivilSeconds() const {
  return DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 +
         second;
}

LocalDateTime LocalDateTime::FromCivilSeconds(int64_t s) {
  // Rounds down, so that rest stays within 0 to 86399: -1 gives day -1 at 23:59:59, not day 0 with
  // a negative time.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = int(rest / 3600);
  t.minute = int(rest / 60 % 60);
  t.second = int(rest % 60);
  return t;
}

std::optional<LocalDateTime> ParseIsoLocal(std::string_view s) {
  LocalDateTime t;
  size_t p = 0;
  if (!Digits(s, p, 4, 4, t.year) || !Expect(s, p, '-') || !Digits(s, p, 2, 2, t.month) ||
      !Expect(s, p, '-') || !Digits(s, p, 2, 2, t.day) || !Expect(s, p, 'T') ||
      !Digits(s, p, 2, 2, t.hour) || !Expect(s, p, ':') || !Digits(s, p, 2, 2, t.minute) ||
      !Expect(s, p, ':') || !Digits(s, p, 2, 2, t.second) || p != s.size() || !Valid(t))
    return std::nullopt;
  return t;
}

std::string FormatIsoLocal(const LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::string FormatUsGeneral(const LocalDateTime& t) {
  // Hours 0 and 12 both show as 12: 0:05 is 12:05 AM, and 13:05 is 1:05 PM.
  int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[48];
  // Four-digit years, as the parser wants them: year 999 is "0999".
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12,
                t.minute, t.second, t.hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<LocalDateTime> ParseUsGeneral(std::string_view s) {
  auto trim = [](std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  };
  s = trim(s);
  LocalDateTime t;
  size_t p = 0;
  if (!Digits(s, p, 1, 2, t.month) || !Expect(s, p, '/') || !Digits(s, p, 1, 2, t.day) ||
      !Expect(s, p, '/') || !Digits(s, p, 4, 4, t.year))
    return std::nullopt;
  // A date alone is enough; the time fields keep their defaults.
  if (p == s.size()) {
    if (!Valid(t)) return std::nullopt;
    return t;
  }
  if (!Expect(s, p, ' ')) return std::nullopt;
  while (p < s.size() && s[p] == ' ') ++p;
  if (!Digits(s, p, 1, 2, t.hour) || !Expect(s, p, ':') || !Digits(s, p, 2, 2, t.minute))
    return std::nullopt;
  // Seconds are optional, but a second colon must be followed by two digits.
  if (p < s.size() && s[p] == ':' && !(Expect(s, p, ':') && Digits(s, p, 2, 2, t.second)))
    return std::nullopt;
  std::string_view rest = trim(s.substr(p));
  if (rest == "AM" || rest == "PM") {
    // The marker needs a space before it and an hour from 1 to 12; without a marker the hour is
    // read as 0 to 23.
    if (p == s.size() || s[p] != ' ' || t.hour < 1 || t.hour > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    t.hour = t.hour % 12 + (rest == "PM" ? 12 : 0);
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  if (!Valid(t)) return std::nullopt;
  return t;
}

std::string FormatUtcIso8601(int64_t epochSeconds) {
  // Epoch seconds are civil seconds in UTC, so no zone is applied: 0 gives 1970-01-01T00:00:00Z.
  LocalDateTime t = LocalDateTime::FromCivilSeconds(epochSeconds);
  return FormatIsoLocal(t) + "Z";
}

WallClock::WallClock(const Scene& scene, Follows follows) : scene_(scene), follows_(follows) {
  if (follows_ == Follows::GameTime) {
    // Now must read the system time here, as there is no anchor yet; Set then anchors that time
    // and switches back to GameTime.
    follows_ = Follows::System;
    Set(Now());
  }
}

void WallClock::Set(const LocalDateTime& t) {
  follows_ = Follows::GameTime;
  anchorCivil_ = t.ToCivilSeconds();
  anchorGame_ = GameSeconds();
}

double WallClock::GameSeconds() const {
  return scene_.clock().unscaledTime;
}

LocalDateTime WallClock::Now() const {
  if (follows_ == Follows::System) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
  }
  // Counts whole seconds: anchored at 10.5, a game clock at 12.25 is 1.75 further on, so the date
  // moves by 1 second.
  auto elapsed = static_cast<int64_t>(std::floor(GameSeconds() - anchorGame_));
  return LocalDateTime::FromCivilSeconds(anchorCivil_ + elapsed);
}

int64_t WallClock::NowUtc() const {
  if (follows_ == Follows::System) return static_cast<int64_t>(std::time(nullptr));
  // The set date is local time, so mktime applies the machine's time zone to reach UTC.
  LocalDateTime t = Now();
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // whatever the zone's rule says for that day
  return static_cast<int64_t>(std::mktime(&tm));
}

LocalDateTime LocalNow() {
  if (Scene* s = Scene::Current())
    if (auto* c = s->GetModule<WallClock>()) return c->Now();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

int64_t UtcNow() {
  if (Scene* s = Scene::Current())
    if (auto* c = s->GetModule<WallClock>()) return c->NowUtc();
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace ink
