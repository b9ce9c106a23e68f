#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace bench_support {

// Wall time, or the CPU time of every thread of the process (the software rasteriser's
// included), in seconds.
enum class Clock { Wall, ProcessCpu };

inline double Now(Clock clock) {
    if (clock == Clock::Wall) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Measures the project's path beside a bare anchor doing the same work on the same input, one
// of each per iteration in alternating order, so that both see the same machine load. The
// benchmark's time is the project's (manual time); the counters give both medians in
// milliseconds and their ratio.
class Paired {
public:
    Paired(benchmark::State& state, Clock clock = Clock::Wall) : state_(state), clock_(clock) {}

    // Runs one iteration: `project` and `anchor` each once, anything else untimed.
    template <class Project, class Anchor>
    void Iteration(Project&& project, Anchor&& anchor) {
        const bool anchorFirst = (samples_.size() % 2) == 1;
        double p = 0, a = 0;
        if (anchorFirst)
            a = Time(anchor);
        p = Time(project);
        if (!anchorFirst)
            a = Time(anchor);
        samples_.push_back({p, a});
        state_.SetIterationTime(p);
    }

    // One iteration measured by the caller, in seconds.
    void Record(double project, double anchor) {
        samples_.push_back({project, anchor});
        state_.SetIterationTime(project);
    }

    template <class F>
    double Time(F&& f) {
        const double start = Now(clock_);
        f();
        return Now(clock_) - start;
    }

    ~Paired() {
        if (samples_.empty())
            return;
        const double p = Median(&Sample::project), a = Median(&Sample::anchor);
        state_.counters["project_ms"] = p * 1e3;
        state_.counters["anchor_ms"] = a * 1e3;
        state_.counters["ratio"] = a > 0 ? p / a : 0;
    }

private:
    struct Sample {
        double project, anchor;
    };
    double Median(double Sample::*field) {
        std::vector<double> v;
        v.reserve(samples_.size());
        for (const Sample& s : samples_)
            v.push_back(s.*field);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    benchmark::State& state_;
    Clock clock_;
    std::vector<Sample> samples_;
};

}  // namespace bench_support
