/*
 * Hashes a text byte by byte; a null pointer gives 0.
 */
#include "editors/hashstring.h"

std::uint32_t HashString(const char* text) {
    std::uint32_t hash = 0;
    // "ab" gives 97 * 33 + 98 = 3299.
    for (const char* p = text; p && *p; ++p)
        hash = hash * 33u + std::uint32_t(std::int32_t(static_cast<std::int8_t>(*p)));
    return hash;
}
