#pragma once
// The case of the ASCII letters alone, whatever the locale: names of files, keys and keywords are the
// same whatever the case of A-Z, as on Windows, and every other byte (a letter of a code page, a
// trail byte) stays as it is.
#include <string>
#include <string_view>

// `c` with a-z made A-Z.
constexpr char AsciiUpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char16_t AsciiUpperChar(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
// `c` with A-Z made a-z.
constexpr char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char16_t AsciiLowerChar(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// `text` with its ASCII letters upper-cased.
std::string AsciiUpper(std::string_view text);
// `text` with its ASCII letters lower-cased.
std::string AsciiLower(std::string_view text);

// Whether the two texts are equal but for the case of their ASCII letters.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);
