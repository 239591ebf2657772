#include <gtest/gtest.h>

#include <string>

#include "model/compacttext.h"

// Appending keeps every byte and the closing zero, wherever the text stands: in place, in a buffer
// with room to spare, in one it outgrows, and when the bytes appended are its own.
TEST(CompactText, AppendKeepsEveryByteWhereverTheTextStands) {
    const std::string longText(40, 'a');
    struct Case {
        const char* name;
        std::string start;
        std::size_t room; // reserved before the append (0: none)
        std::string more;
    } cases[] = {
        {"in place, staying in place", "ab", 0, "cd"},
        {"in place, outgrowing it", "abcdefgh", 0, "ijklmnopq"},
        {"in a buffer with room", longText, 100, "tail"},
        {"in a buffer without room", longText, 0, longText},
        {"nothing appended", longText, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompactText text(c.start);
        if (c.room) text.reserve(c.room);
        text.append(c.more);
        EXPECT_EQ(text.view(), c.start + c.more);
        EXPECT_EQ(text.c_str()[text.size()], '\0');
    }
    // Its own bytes, in a buffer with room for them.
    CCompactText twice(longText);
    twice.reserve(2 * longText.size());
    twice.append(twice.data(), twice.size());
    EXPECT_EQ(twice.view(), longText + longText);
    EXPECT_EQ(twice.c_str()[twice.size()], '\0');
}
