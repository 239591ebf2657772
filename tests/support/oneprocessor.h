#pragma once
// Work run on one processor: what a program pinned to a single processor does, to be compared with what
// it does with helper threads on the others.
#include <functional>

// Runs `work` on the first processor of the calling thread alone, then lets the thread run on all of
// them again. Threads `work` starts are pinned with it.
void OnOneProcessor(const std::function<void()>& work);
