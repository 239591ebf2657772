#pragma once
// The processors the calling thread may run on (its affinity): what helper threads can count on.

// At least 1.
int UsableProcessors();
