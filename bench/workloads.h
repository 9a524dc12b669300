#pragma once
// Shared pieces of the standard workloads program (bench/workloads.cpp): the options, what one
// run measures, and the timing helpers. Each workload lives in its own workloads_<area>.cpp.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace workloads {

using SteadyClock = std::chrono::steady_clock;

/// Seconds since `t0`.
inline double seconds_since(SteadyClock::time_point t0) {
    return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

/// One physics step per frame: the engine's fixed step is 0.02 s, so a frame of exactly that
/// runs exactly one fixed step.
constexpr float kFrame_s = 0.02f;

/// Steps the world through `frames` frames of kFrame_s, untimed (warm-up).
inline void run_frames(platform::World& world, int frames) {
    for (int f = 0; f < frames; ++f) world.step(kFrame_s);
}

/// Steps the world through `frames` frames of kFrame_s: microseconds per frame.
inline double time_frames(platform::World& world, int frames) {
    const auto t0 = SteadyClock::now();
    run_frames(world, frames);
    return seconds_since(t0) / frames * 1e6;
}

/// What the command line asked for.
struct Options {
    std::vector<int> sizes;  // --n: objects (a), grid side (b), searchers (c), paths/agents (d)
    int layers = 0;          // --layers (b): 0 both standard shapes, else that many layers
    int max_results = 0;     // --max-results (c): 0 both 32 and 1
    int runs = 3;
    int frames = 0;          // --frames: measured frames (steps in b) instead of the standard count
    bool quick = false;      // smallest size, a few frames, one run: a smoke test
    bool json_only = false;  // no summary table on stderr
};

/// The figures of one run, in the order they were added.
struct Figures {
    std::vector<std::pair<std::string, double>> values;
    void add(std::string name, double v) { values.emplace_back(std::move(name), v); }
    double get(const std::string& name) const {
        for (const auto& [n, v] : values)
            if (n == name) return v;
        return 0.0;
    }
};

/// A goal a figure must meet: figure <= limit.
struct Goal {
    std::string figure;
    double limit = 0.0;
};

/// What must hold whatever the machine (the workload did what it claims): min <= figure <= max.
/// A run that breaks one makes the program fail, which is what the smoke test looks at.
struct Check {
    std::string figure;
    double min = 0.0;
    double max = 0.0;
};

/// One (workload, size) case: how to run it once, and how to label it.
struct Case {
    std::string workload;                              // "a".."d"
    std::string name;                                  // "behaviours", "falling_spheres", ...
    std::vector<std::pair<std::string, double>> size;  // labels: {"n", 1000}, {"side", 32}...
    std::vector<Goal> goals;
    std::vector<Check> checks;
    /// Runs the case once (fresh world each time) and returns its figures.
    std::function<Figures()> run;
};

/// Mean, median and max of a list of per-step times (in the unit they were given).
struct Spread {
    double mean = 0.0, median = 0.0, max = 0.0;
};

inline double median_of(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

inline Spread spread_of(const std::vector<double>& v) {
    Spread s;
    if (v.empty()) return s;
    double sum = 0.0;
    for (double x : v) sum += x, s.max = std::max(s.max, x);
    s.mean = sum / static_cast<double>(v.size());
    s.median = median_of(v);
    return s;
}

// The workloads; each appends its cases for the options.
void add_behaviour_cases(const Options& o, std::vector<Case>& out);
void add_falling_cases(const Options& o, std::vector<Case>& out);
void add_overlap_cases(const Options& o, std::vector<Case>& out);
void add_navigation_cases(const Options& o, std::vector<Case>& out);

}  // namespace workloads
