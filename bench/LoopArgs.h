#pragma once
// What the benchmark programs that time their own loop (the start, the frame figures) share about
// their command line: CI runs every benchmark program with Google Benchmark's flags, which these
// take only as the wish for a brief run.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace inkbench {

// Whether arg is one of Google Benchmark's flags (to be skipped); sets brief when it asks for a
// run shorter than a second (--benchmark_min_time=0.01, as CI gives it).
inline bool BenchmarkFlag(const std::string& arg, bool& brief) {
  if (arg.rfind("--benchmark_", 0) != 0) return false;
  const std::string minTime = "--benchmark_min_time=";
  if (arg.rfind(minTime, 0) == 0 && std::atof(arg.c_str() + minTime.size()) < 1) brief = true;
  return true;
}

// A --size value WxH, both positive.
inline bool ParseSize(const std::string& value, int& width, int& height) {
  return std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace inkbench
