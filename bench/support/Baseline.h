#pragma once

// Ratios against a baseline measured in the same run. A baseline benchmark (registered, and so
// run, before the ones compared with it) records its wall time per iteration under a name; a
// compared benchmark reports its own time over that as a counter, so the ratio is printed in the
// benchmark's own output row.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace club::bench {

inline std::map<std::string, double>& Baselines() {
  static std::map<std::string, double> baselines;
  return baselines;
}

// Runs the state's loop with body() as each iteration; wall seconds per iteration.
template <typename Body>
double TimedLoop(benchmark::State& state, Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0.0;
}

// Google Benchmark calls a benchmark more than once while it settles the count; the last call,
// the one reported, is the one that stays.
inline void RecordBaseline(const std::string& name, double secondsPerIteration) {
  Baselines()[name] = secondsPerIteration;
}

// counter = this benchmark's time per iteration over the baseline's (0 when it did not run).
inline void ReportRatio(benchmark::State& state, const std::string& baseline, double secondsPerIteration,
                        const char* counter) {
  const auto found = Baselines().find(baseline);
  state.counters[counter] =
      found == Baselines().end() || found->second <= 0.0 ? 0.0 : secondsPerIteration / found->second;
}

// counter = the baseline's time per iteration over this benchmark's: this one's rate as a share of
// the baseline's (0 when it did not run).
inline void ReportRateRatio(benchmark::State& state, const std::string& baseline, double secondsPerIteration,
                            const char* counter) {
  const auto found = Baselines().find(baseline);
  state.counters[counter] =
      found == Baselines().end() || secondsPerIteration <= 0.0 ? 0.0 : found->second / secondsPerIteration;
}

// For a benchmark run at several sizes, the smallest first: its time per item (items in one
// iteration) over the time per item at `smallest` as a counter, near 1 while the cost grows
// linearly with the items. Also sets the items processed.
inline void ReportPerItemRatio(benchmark::State& state, const std::string& name, double secondsPerIteration,
                               std::int64_t items, std::int64_t smallest, const char* counter) {
  const double perItem = items > 0 ? secondsPerIteration / static_cast<double>(items) : 0.0;
  if (items == smallest) RecordBaseline(name, perItem);
  ReportRatio(state, name, perItem, counter);
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace club::bench
