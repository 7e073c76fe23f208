#pragma once
// What the benchmark programs share about their command line. Each sets its own minimum time
// and repetitions per benchmark, which Google Benchmark would otherwise put before the flags;
// a --benchmark_min_time or --benchmark_repetitions given on the command line wins instead, so
// that a brief run (CI runs each program once with a small minimum time) is brief.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace inkbench {

// Whether the command line gives --<flag> (as --<flag>=value).
inline bool Given(int argc, char** argv, const char* flag) {
  const std::string name = std::string("--") + flag;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name.c_str(), name.size()) == 0 &&
        (argv[i][name.size()] == '=' || argv[i][name.size()] == '\0'))
      return true;
  return false;
}

// The value of --<flag>=N on the command line, or fallback.
inline int GivenInt(int argc, char** argv, const char* flag, int fallback) {
  const std::string name = std::string("--") + flag + "=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name.c_str(), name.size()) == 0)
      return std::atoi(argv[i] + name.size());
  return fallback;
}

// The program's own minimum time and repetitions for b, unless the command line gives them.
struct Defaults {
  bool minTimeGiven = false, repetitionsGiven = false;
  Defaults(int argc, char** argv)
      : minTimeGiven(Given(argc, argv, "benchmark_min_time")),
        repetitionsGiven(Given(argc, argv, "benchmark_repetitions")) {}
  benchmark::internal::Benchmark* Apply(benchmark::internal::Benchmark* b, double minTime,
                                        int repetitions) const {
    if (!minTimeGiven) b->MinTime(minTime);
    if (!repetitionsGiven) b->Repetitions(repetitions);
    return b;
  }
};

// argv with --benchmark_enable_random_interleaving=true put first unless it is given:
// repetitions of ours and of the peers then come in random order, so that a busy spell on a
// shared machine does not fall on one side of a comparison only.
inline std::vector<char*> Interleaved(int argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  if (!Given(argc, argv, "benchmark_enable_random_interleaving"))
    args.insert(args.begin() + 1, interleave);
  return args;
}

// Runs every registered benchmark with the command line as Interleaved gives it, reporting to
// rec, then shuts Google Benchmark down: what a program that prints ratios from its runs does.
inline void RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& rec) {
  std::vector<char*> args = Interleaved(argc, argv);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&rec);
  benchmark::Shutdown();
}

}  // namespace inkbench
