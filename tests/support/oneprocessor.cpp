/*
 * Narrows the calling thread's affinity to one processor, runs the work and restores the saved
 * mask.
 */
#include "tests/support/oneprocessor.h"

#include <gtest/gtest.h>
#include <sched.h>

void OnOneProcessor(const std::function<void()>& work) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            // The lowest allowed number wins: from {2, 3}, 2.
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    work();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}
