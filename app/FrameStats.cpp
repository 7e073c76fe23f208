#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace inkvale::app {

std::string FrameStats::Line(double peakResidentMb) const {
  std::vector<Clock::duration> sorted = work_;
  std::sort(sorted.begin(), sorted.end());
  auto rankMs = [&](double p) {
    if (sorted.empty()) return 0.0;
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    rank = std::clamp<size_t>(rank, 1, sorted.size());
    return std::chrono::duration<double, std::milli>(sorted[rank - 1]).count();
  };
  char line[160];
  std::snprintf(line, sizeof line,
                "frame-stats: frames=%zu median_ms=%.3f p95_ms=%.3f max_ms=%.3f peak_rss_mb=%.1f",
                sorted.size(), rankMs(0.5), rankMs(0.95), rankMs(1.0), peakResidentMb);
  return line;
}

double PeakResidentMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts kilobytes
}

}  // namespace inkvale::app
