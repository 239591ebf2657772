/*
 * Keeps one failure text per thread, which a set replaces and a take empties, and formats such
 * texts.
 */
#include "plugin/core/problem.h"

#include <cstdio>
#include <utility>

#include "platform/core/resstrings.h"

namespace kestrum {
namespace {
thread_local std::string t_problem;
}

void SetDecodeProblem(std::string text) {
    t_problem = std::move(text);
}

std::string TakeDecodeProblem() {
    std::string text;
    text.swap(t_problem);
    return text;
}

std::string FormatProblem(unsigned id, int a, int b) {
    const std::string format = LoadResString(id);
    // A longer text is cut to 511 characters.
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), a, b);
    return text;
}
} // namespace kestrum
