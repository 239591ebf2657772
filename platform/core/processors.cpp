/*
 * Counts the processors in the calling thread's affinity mask, answering 1 when the query fails.
 */
#include "platform/core/processors.h"

#include <sched.h>

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}
