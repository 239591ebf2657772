#pragma once
// The reason the last record decoder on this thread refused its resource.
#include <string>

namespace kestrum {
void SetDecodeProblem(std::string text);
// Takes the reason (and clears it).
std::string TakeDecodeProblem();
// The text of a plug-in string-table entry with printf-style arguments.
std::string FormatProblem(unsigned id, int a = 0, int b = 0);
} // namespace kestrum
