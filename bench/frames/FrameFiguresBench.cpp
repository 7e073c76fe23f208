// The monkey's frames against the plainest work a frame could do: copying itself once.
//
// The monkey (seeded random play, app/Monkey.h) plays the headless game at a phone's screen,
// 1080 x 1920, and every frame's work time is kept, as --frame-stats keeps it (the scene's step,
// input to drawing; background work settles outside it). The peer is a cold memcpy of one frame
// of the same size: 1080 x 1920 x 4 bytes from a source not in the cache (the copies cycle through
// more frames than any cache holds), the least a frame that redraws everything must move. It is
// timed every 50th frame between frames, and five rounds after the run.
//
// Ends with "ratio monkey-p95-vs-frame-copy <the monkey's p95 work time over the median cold
// copy>" (lower is better). Options: --frames N (default 2000; the figure in the README is taken
// with 20000), --seed S (default 4242), --size WxH (default 1080x1920). It is not a Google
// Benchmark loop (a run's frames come once each), but it takes the flags the test script gives
// every benchmark: a --benchmark_min_time below one second plays a brief run of 300 frames,
// other --benchmark_ flags are ignored.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "bench/LoopArgs.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "game/scene/GameScene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
  long frames = 2000;
  uint64_t seed = 4242;
  int width = 1080;
  int height = 1920;
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    if (bool brief = false; inkbench::BenchmarkFlag(k, brief)) {
      if (brief) a.frames = 300;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (k == "--frames") {
      a.frames = std::atol(v.c_str());
      if (a.frames < 2) return false;
    } else if (k == "--seed") {
      a.seed = std::strtoull(v.c_str(), nullptr, 10);
    } else if (k == "--size") {
      if (!inkbench::ParseSize(v, a.width, a.height)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Copies of one frame from sources that have left the cache: 256 MiB of sources at least, so
// no cache on this machine or a phone holds them all, each copied in turn.
class ColdFrameCopies {
 public:
  ColdFrameCopies(int width, int height)
      : bytes_(size_t(width) * size_t(height) * 4),
        from_(std::max<size_t>(4, (size_t(256) << 20) / bytes_ + 1), std::vector<uint8_t>(bytes_)),
        to_(bytes_, 0) {
    for (size_t i = 0; i < from_.size(); ++i) std::memset(from_[i].data(), int(i * 37 + 1), bytes_);
  }
  size_t sources() const { return from_.size(); }
  // Copies the next source once and keeps its time.
  void Sample() {
    const size_t i = next_++ % from_.size();
    auto t0 = Clock::now();
    std::memcpy(to_.data(), from_[i].data(), bytes_);
    auto t1 = Clock::now();
    // Read something back, so the copy cannot be left out.
    if (to_[bytes_ / 2] != uint8_t(i * 37 + 1)) std::abort();
    ms_.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  size_t samples() const { return ms_.size(); }
  double MedianMs() {
    std::sort(ms_.begin(), ms_.end());
    return ms_[ms_.size() / 2];
  }

 private:
  size_t bytes_;
  std::vector<std::vector<uint8_t>> from_;
  std::vector<uint8_t> to_;
  size_t next_ = 0;
  std::vector<double> ms_;
};

// One copy every this many frames, between frames: the machine's memory speed drifts during a
// run (other work on a shared host), so the peer is timed through the same stretch as the frames
// and not only in the instant after them.
constexpr long kCopyEvery = 50;

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: %s [--frames N] [--seed S] [--size WxH]\n", argv[0]);
    return 2;
  }
  ink::Log::SetEcho(false);

  inkvale::app::FrameStats stats;
  inkvale::app::MonkeyConfig config;
  config.seed = args.seed;
  config.frames = args.frames;
  config.engine.seed = args.seed;
  config.engine.now = *ink::ParseIsoLocal(inkvale::app::kMonkeyNow);
  config.engine.width = args.width;
  config.engine.height = args.height;
  config.build = [](ink::Scene& scene) {
    ink::BuildScope build(scene);
    inkvale::BuildGameScene(scene);
  };
  config.onHost = [&](inkvale::app::SceneScriptHost& host) { host.TimeFrames(&stats); };
  ColdFrameCopies copies(args.width, args.height);
  long copiedAt = 0;
  // The host asks whether to stop between frames, outside a frame's timed work.
  config.stop = [&] {
    if (stats.frames() >= copiedAt + kCopyEvery) {
      copiedAt = stats.frames();
      copies.Sample();
    }
    return false;
  };
  inkvale::app::MonkeyReport report = inkvale::app::RunMonkey(config);
  if (!report.failures.empty()) {
    std::fprintf(stderr, "the monkey's run failed: %s\n", report.failures.front().c_str());
    return 1;
  }
  const double p95 = stats.PercentileMs(0.95);
  // And five rounds of every source after the run, as the peer was first timed.
  for (size_t i = 0; i < 5 * copies.sources(); ++i) copies.Sample();
  const size_t copySamples = copies.samples();
  const double copy = copies.MedianMs();
  std::printf(
      "monkey %llu, %ld frames at %dx%d in %d games: median %.3f ms, p95 %.3f ms, largest after "
      "the first %.3f ms a frame\n",
      static_cast<unsigned long long>(args.seed), stats.frames(), args.width, args.height,
      report.games, stats.PercentileMs(0.5), p95, stats.MaxAfterFirstMs());
  std::printf(
      "cold copy of one %dx%d frame (%.1f MiB), median of %zu through and after the run: "
      "%.3f ms\n",
      args.width, args.height, double(args.width) * args.height * 4 / (1 << 20), copySamples, copy);
  std::printf("ratio monkey-p95-vs-frame-copy %.2f\n", p95 / copy);
  return 0;
}
