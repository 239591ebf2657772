/*
 * Makes case-changed copies of byte texts and compares two texts in place, byte by byte, through
 * the header's per-character functions.
 */
#include "platform/core/asciicase.h"

#include <algorithm>

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpperChar(c);
    return upper;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLowerChar(c);
    return lower;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads `b` for the whole length of `a`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpperChar(x) == AsciiUpperChar(y);
           });
}
