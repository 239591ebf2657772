#pragma once
// The menu editor's string hash: from 0, hash = hash * 33 + byte for each byte of the text up to its
// terminating NUL, each byte taken as a signed 8-bit number, modulo 2^32; so "\xE9" hashes alike on
// every machine whatever the signedness of char. An empty text hashes to 0.
#include <cstdint>

std::uint32_t HashString(const char* text);
