#pragma once
// What the benchmark programs keep of their runs for the ratio lines: the console's report as
// usual, and every repetition's wall-clock time per iteration by benchmark name. Ratios take the
// fastest repetition of each side, the one least disturbed by whatever else the machine runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace inkbench {

class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
      const double ms = r.real_accumulated_time * 1e3 / double(r.iterations);
      Runs& kept = runs_[r.run_name.function_name];
      if (kept.ms.empty() || ms < Min(kept.ms)) {
        kept.fastestCounters.clear();
        for (const auto& [name, counter] : r.counters) kept.fastestCounters[name] = counter.value;
      }
      kept.ms.push_back(ms);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  bool Ran(const std::string& name) const { return runs_.count(name) > 0; }
  // Milliseconds an iteration, every repetition in the order they ran; empty when none ran.
  const std::vector<double>& All(const std::string& name) const {
    static const std::vector<double> kNone;
    auto it = runs_.find(name);
    return it == runs_.end() ? kNone : it->second.ms;
  }
  // Milliseconds an iteration of the fastest repetition, 0 when none ran.
  double Fastest(const std::string& name) const {
    const std::vector<double>& v = All(name);
    return v.empty() ? 0 : Min(v);
  }
  double Median(const std::string& name) const {
    std::vector<double> v = All(name);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  // A counter (items_per_second, ...) as the fastest repetition reported it, 0 when absent.
  double Counter(const std::string& name, const std::string& counter) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) return 0;
    auto c = it->second.fastestCounters.find(counter);
    return c == it->second.fastestCounters.end() ? 0 : c->second;
  }

 private:
  struct Runs {
    std::vector<double> ms;
    std::map<std::string, double> fastestCounters;
  };
  static double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
  std::map<std::string, Runs> runs_;
};

}  // namespace inkbench
