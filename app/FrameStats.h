#pragma once
// Frame figures for --frame-stats: the work time of every frame (the scene's step, input to
// drawing, without the wait for the display) and, at the end, one line with their median, 95th
// percentile and largest value, the largest but the first frame's (which builds every screen's
// first pictures) with the number of the frame it was (1 is the first; the frame to look at
// when hunting a stall) and the process's peak resident memory.
#include <chrono>
#include <string>
#include <vector>

namespace inkvale::app {

class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  void Add(Clock::duration work) { work_.push_back(work); }
  long frames() const { return static_cast<long>(work_.size()); }

  // "frame-stats: frames=600 median_ms=1.234 p95_ms=2.345 max_ms=3.456 max_after_first_ms=2.9
  // max_after_first_frame=212 peak_rss_mb=123.4". Percentiles by nearest rank (the value at rank
  // ceil(p * frames)); all zero with no frame, the largest after the first zero with one.
  std::string Line(double peakResidentMb) const;
  // The work time at nearest rank ceil(p * frames), in ms; 0 with no frame.
  double PercentileMs(double p) const;
  // The largest work time of any frame but the first, in ms; 0 with fewer than two frames.
  double MaxAfterFirstMs() const;
  // Which frame that was, counted from 1 (the first frame); the earliest of equal ones; 0 with
  // fewer than two frames.
  long MaxAfterFirstFrame() const;

 private:
  std::vector<Clock::duration> work_;
};

// The process's largest resident set so far, in MB (getrusage).
double PeakResidentMb();

}  // namespace inkvale::app
