#include <gtest/gtest.h>

#include "model/scriptquote.h"

TEST(ScriptQuote, TypedTextsBecomeValidScriptStrings) {
    struct Case {
        std::string typed;
        LCID lcid;
        std::string quoted;
    };
    const Case cases[] = {
        {"Hallo", 0x407, "\"Hallo\""},
        {"Say \"hi\"", 0x407, "\"Say \"\"hi\"\"\""},     // lone quotes doubled
        {"Say \"\"hi\"\"", 0x407, "\"Say \"\"hi\"\"\""}, // doubled ones stay
        {"a\\\"b", 0x407, "\"a\\\"b\""},                 // an escaped quote stays
        {"C:\\", 0x407, "\"C:\\\\\""},                   // a trailing lone backslash doubled
        {"C:\\\\", 0x407, "\"C:\\\\\""},                 // a doubled one stays
        {"\\n", 0x407, "\"\\n\""},
        {"\"", 0x407, "\"\"\"\""},
        {"", 0x407, "\"\""},
        // Shift-JIS: 0x95 0x5C is one character whose second byte looks like a backslash.
        {"\x95\x5C", 0x411, "\"\x95\x5C\""},
        {"\x95\x5C", 0x407, "\"\x95\x5C\x5C\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteScriptString(c.typed, c.lcid), c.quoted) << c.typed;
}
