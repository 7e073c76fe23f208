/*
 * Tests the random generator and the calendar clock, both of which can be found through the
 * current scene. Fixed seeds and a clock set by hand make the runs repeatable, and advancing the
 * scene is what moves a set clock on. Dates are checked in both directions where a text or a
 * number has to turn back into the same moment, and the parsers are given near misses they must
 * refuse.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"

using namespace ink;

TEST(Random, ThePcg32ReferenceSequence) {
  // pcg32_srandom_r(&rng, 42, 54), the reference implementation's demo.
  Pcg32 g(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(g.Next(), e);
}

TEST(Random, RangesStayInsideAndAreEven) {
  Random r(7);
  std::array<int, 3> counts{};
  for (int i = 0; i < 30000; ++i) {
    int v = r.Range(0, 3);
    // Fatal, because v is used as an index into counts on the next line.
    ASSERT_TRUE(v >= 0 && v < 3) << v;
    ++counts[v];
  }
  // 30000 draws over three values give 10000 each on average. The standard deviation is about 82,
  // so 400 leaves wide room while still catching a biased range.
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(-5, -2);
    ASSERT_TRUE(v >= -5 && v < -2) << v;
    // The widest range spans 2^32 - 1 values, more than an int can hold, so the width cannot be
    // worked out in signed int arithmetic.
    int w = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(w, INT_MAX);
    float f = r.Value();
    ASSERT_TRUE(f >= 0 && f < 1) << f;
  }
  // An empty or reversed range returns its first bound instead of failing.
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4);
}

TEST(Random, TheSameSeedDrawsTheSameAndTheSceneOwnsOne) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // |= evaluates its right side every time, so c draws in step with a and b even after a
    // difference was found.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);

  Scene scene;
  auto& mine = scene.AddModule<Random>(5);
  EXPECT_EQ(&Random::Current(), &mine);
  Scene bare;  // now current, built without a generator: one is added
  Random& added = Random::Current();
  EXPECT_EQ(bare.GetModule<Random>(), &added);
}

TEST(WallClock, CivilSecondsAcrossLeapDaysAndTheEpoch) {
  struct Case {
    LocalDateTime t;
    int64_t seconds;
  };
  // One second before the epoch must give -1, so division has to round down for negative values.
  // 2100 is no leap year, so its March 1 directly follows February 28.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},           {{1969, 12, 31, 23, 59, 59}, -1},
      {{2000, 2, 29, 12, 0, 0}, 951825600}, {{2024, 3, 1, 0, 0, 0}, 1709251200},
      {{2100, 3, 1, 0, 0, 0}, 4107542400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.ToCivilSeconds(), c.seconds) << FormatIsoLocal(c.t);
    EXPECT_EQ(LocalDateTime::FromCivilSeconds(c.seconds), c.t) << c.seconds;
  }
}

TEST(WallClock, UsGeneralTextWrittenAndRead) {
  struct Case {
    LocalDateTime t;
    const char* text;
  };
  // Hour 0 is written as 12 AM and hour 12 as 12 PM; hour 23 becomes 11 PM.
  const Case cases[] = {
      {{2024, 3, 5, 0, 7, 9}, "3/5/2024 12:07:09 AM"},
      {{2024, 3, 5, 12, 0, 0}, "3/5/2024 12:00:00 PM"},
      {{2024, 12, 31, 23, 59, 59}, "12/31/2024 11:59:59 PM"},
      {{2025, 1, 1, 9, 30, 5}, "1/1/2025 9:30:05 AM"},
      // Years below 1000 keep four digits, or the text would not read back.
      {{1, 1, 2, 3, 4, 5}, "1/2/0001 3:04:05 AM"},
      {{999, 12, 31, 23, 0, 0}, "12/31/0999 11:00:00 PM"},
      {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUsGeneral(c.t), c.text);
    EXPECT_EQ(ParseUsGeneral(c.text), c.t) << c.text;
  }
  // The parser's other forms: a 24-hour time, no seconds, a date alone.
  EXPECT_EQ(ParseUsGeneral("3/5/2024 13:04:05"), (LocalDateTime{2024, 3, 5, 13, 4, 5}));
  EXPECT_EQ(ParseUsGeneral("03/05/2024 1:04 PM"), (LocalDateTime{2024, 3, 5, 13, 4, 0}));
  EXPECT_EQ(ParseUsGeneral("3/5/2024"), (LocalDateTime{2024, 3, 5, 0, 0, 0}));

  // With AM or PM the hour must be 1 to 12, so 0:00:00 AM and 13:00:00 PM are both refused. A day
  // must exist in its month, and the year needs four digits.
  for (const char* bad :
       {"", "garbage", "2024-03-05T10:00:00", "13/5/2024 1:00:00 PM", "2/30/2024 1:00:00 PM",
        "3/5/2024 0:00:00 AM", "3/5/2024 13:00:00 PM", "3/5/2024 1:60:00 PM", "3/5/24 1:00:00 PM",
        "3/5/2024 1:00:00 XM", "3/5/2024 1:00:00PM", "5.3.2024 13:00:00"})
    EXPECT_FALSE(ParseUsGeneral(bad).has_value()) << bad;
}

TEST(WallClock, IsoLocalOptionText) {
  EXPECT_EQ(ParseIsoLocal("2024-02-29T23:05:01"), (LocalDateTime{2024, 2, 29, 23, 5, 1}));
  for (const char* bad : {"2023-02-29T10:00:00", "2024-1-05T10:00:00", "2024-01-05 10:00:00",
                          "2024-01-05T24:00:00", "2024-01-05T10:00:00Z", "2024-01-05", ""})
    EXPECT_FALSE(ParseIsoLocal(bad).has_value()) << bad;
  EXPECT_EQ(FormatUtcIso8601(951825600), "2000-02-29T12:00:00Z");
}

TEST(WallClock, ASetClockMovesOnWithUnscaledGameTime) {
  Scene scene;
  auto& clock = scene.AddModule<WallClock>(scene);
  EXPECT_EQ(clock.follows(), WallClock::Follows::System);
  clock.Set({2024, 12, 31, 23, 59, 58});
  EXPECT_EQ(LocalNow(), (LocalDateTime{2024, 12, 31, 23, 59, 58}));
  scene.clock().timeScale = 0;  // a paused game still lives in time
  // Sixty steps of a sixtieth make one second, taking 58 to 59; the next sixty cross into the new
  // year.
  for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 12, 31, 23, 59, 59}));
  for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(clock.Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0}));

  // A headless clock starts at the system's time and then follows the game.
  auto& headless = scene.AddModule<WallClock>(scene, WallClock::Follows::GameTime);
  EXPECT_EQ(headless.follows(), WallClock::Follows::GameTime);
  int64_t start = headless.Now().ToCivilSeconds();
  for (int i = 0; i < 180; ++i) scene.Step(1.0f / 60);
  // Both readings are cut to whole seconds, so 3 seconds of steps can show up as one more or one
  // less.
  EXPECT_NEAR(double(headless.Now().ToCivilSeconds() - start), 3.0, 1.0);
}
