// The menu editor's string hash: signed bytes, wrapping modulo 2^32.
#include <gtest/gtest.h>

#include <string>

#include "editors/hashstring.h"

TEST(HashString, SignedBytesAndWrapping) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    } cases[] = {
        {"", 0u},
        {"A", 65u},
        {"AB", 65u * 33u + 66u},
        {"\xE9", 0xFFFFFFE9u},              // -23 as a signed byte
        {"a\xFF", 97u * 33u + 0xFFFFFFFFu}, // wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashString(c.text), c.expected) << c.text;
    std::uint32_t many = 0;
    for (int i = 0; i < 40; ++i)
        many = many * 33u + 'z';
    EXPECT_EQ(HashString(std::string(40, 'z').c_str()), many) << "modulo 2^32";
    EXPECT_EQ(HashString(nullptr), 0u);
}
