#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A path timed beside its floor: the least work that any implementation of
// the same job must do (or, where the goal is about scaling, the same path at
// the smaller size). Both run one after the other in every iteration, so
// that a machine shared with other work slows both alike, and the medians,
// their ratio and the goal the ratio is held to become the benchmark's
// counters (scripts/bench.sh prints them as columns). A goal of 0 means that
// the ratio has none.
namespace tovrin::bench {

inline double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// `prepare` runs before each pair, outside both timings (to put new mail in
// place, say). The pair's order alternates, so that neither side always runs
// in what the other leaves behind (a warm cache, a server still cleaning up).
template <class Path, class Floor, class Prepare>
void besideFloor(benchmark::State& state, double goal, Path path, Floor floor, Prepare prepare) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& step) {
        const auto started = Clock::now();
        step();
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };
    std::vector<double> paths, floors;
    bool pathFirst = true;
    for (auto _ : state) {
        prepare();
        if (pathFirst) {
            paths.push_back(timed(path));
            floors.push_back(timed(floor));
        } else {
            floors.push_back(timed(floor));
            paths.push_back(timed(path));
        }
        pathFirst = !pathFirst;
    }
    const double pathMedian = median(paths), floorMedian = median(floors);
    state.counters["path_ms"] = pathMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0 ? pathMedian / floorMedian : 0;
    state.counters["goal"] = goal;
}

template <class Path, class Floor>
void besideFloor(benchmark::State& state, double goal, Path path, Floor floor) {
    besideFloor(state, goal, path, floor, [] {});
}

} // namespace tovrin::bench
