/*
 * Keeps the raw frame times and works the figures out only when asked: each percentile copies and
 * partly sorts the list, so that cost falls on the report.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace inkvale::app {

namespace {
double Ms(FrameStats::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

double FrameStats::PercentileMs(double p) const {
  if (work_.empty()) return 0;
  // A copy, because nth_element reorders it and the after-first figures need work_ in frame order.
  std::vector<Clock::duration> sorted = work_;
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  // With 10 frames p = 0.95 gives ceil(9.5) = 10, index 9; p = 0 would give rank 0, and rank - 1
  // would wrap.
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank - 1), sorted.end());
  return Ms(sorted[rank - 1]);
}

double FrameStats::MaxAfterFirstMs() const {
  if (work_.size() < 2) return 0;
  return Ms(*std::max_element(work_.begin() + 1, work_.end()));
}

long FrameStats::MaxAfterFirstFrame() const {
  if (work_.size() < 2) return 0;
  // The distance from begin() counts from 0, so a largest time at index 211 is frame 212.
  return static_cast<long>(std::max_element(work_.begin() + 1, work_.end()) - work_.begin()) + 1;
}

std::string FrameStats::Line(double peakResidentMb) const {
  char line[200];
  std::snprintf(line, sizeof line,
                "frame-stats: frames=%zu median_ms=%.3f p95_ms=%.3f max_ms=%.3f "
                "max_after_first_ms=%.3f max_after_first_frame=%ld peak_rss_mb=%.1f",
                work_.size(), PercentileMs(0.5), PercentileMs(0.95), PercentileMs(1.0),
                MaxAfterFirstMs(), MaxAfterFirstFrame(), peakResidentMb);
  return line;
}

double PeakResidentMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts kilobytes
}

}  // namespace inkvale::app
