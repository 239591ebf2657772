#pragma once
// The timing of the benchmark programs: a piece of work run several times, each run after a reset that is
// not timed, and the medians of its wall time and of the calling thread's processor time (which other
// programs on a shared machine do not inflate), printed one line a measurement.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace benchtiming {

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The processor time of the calling thread in milliseconds.
inline double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

inline Timing Measure(int runs, const std::function<void()>& work, const std::function<void()>& reset) {
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        reset();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMilliseconds();
        work();
        cpus.push_back(ThreadMilliseconds() - cpuStart);
        walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

inline void Print(const char* name, const Timing& t) {
    std::printf("%-36s %9.3f ms wall %9.3f ms cpu\n", name, t.wall, t.cpu);
}

} // namespace benchtiming
