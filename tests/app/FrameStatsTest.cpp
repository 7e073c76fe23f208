#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace inkvale::app;
using std::chrono::microseconds;

TEST(FrameStats, NearestRankFiguresOverFramesInAnyOrder) {
  FrameStats s;
  std::vector<int> ms(100);
  for (int i = 0; i < 100; ++i) ms[i] = i + 1;  // 1 ms to 100 ms
  std::shuffle(ms.begin(), ms.end(), std::mt19937(3));
  std::iter_swap(ms.begin(), std::find(ms.begin(), ms.end(), 100));  // the slowest comes first
  for (int v : ms) s.Add(microseconds(v * 1000));
  EXPECT_EQ(s.frames(), 100);
  // The frame that took 99 ms, counted from 1.
  const long slow = std::find(ms.begin(), ms.end(), 99) - ms.begin() + 1;
  EXPECT_EQ(s.Line(87.25),
            "frame-stats: frames=100 median_ms=50.000 p95_ms=95.000 max_ms=100.000 "
            "max_after_first_ms=99.000 max_after_first_frame=" +
                std::to_string(slow) + " peak_rss_mb=87.2");

  struct Case {
    std::vector<int> us;
    const char* line;
  };
  const Case cases[] = {
      {{},
       "frame-stats: frames=0 median_ms=0.000 p95_ms=0.000 max_ms=0.000 max_after_first_ms=0.000 "
       "max_after_first_frame=0 peak_rss_mb=1.0"},
      {{2500},
       "frame-stats: frames=1 median_ms=2.500 p95_ms=2.500 max_ms=2.500 max_after_first_ms=0.000 "
       "max_after_first_frame=0 peak_rss_mb=1.0"},
      // Ranks ceil(0.5 * 4) = 2 and ceil(0.95 * 4) = 4: one slow frame in four is the p95.
      {{1000, 3000, 2000, 9000},
       "frame-stats: frames=4 median_ms=2.000 p95_ms=9.000 max_ms=9.000 max_after_first_ms=9.000 "
       "max_after_first_frame=4 peak_rss_mb=1.0"},
      // The first frame builds the first screen: the slowest, and not counted after it.
      {{40000, 3000, 2000, 9000},
       "frame-stats: frames=4 median_ms=3.000 p95_ms=40.000 max_ms=40.000 "
       "max_after_first_ms=9.000 max_after_first_frame=4 peak_rss_mb=1.0"},
      // Two equal stalls: the first of them is named.
      {{1000, 7000, 2000, 7000},
       "frame-stats: frames=4 median_ms=2.000 p95_ms=7.000 max_ms=7.000 max_after_first_ms=7.000 "
       "max_after_first_frame=2 peak_rss_mb=1.0"},
  };
  for (const auto& c : cases) {
    FrameStats f;
    for (int v : c.us) f.Add(microseconds(v));
    EXPECT_EQ(f.Line(1.0), c.line);
  }
}
