// The fonts of a language.
#include <gtest/gtest.h>

#include "model/languagelist.h"
#include "shell/languagefonts.h"

// Creates the normal and bold fonts for a language from its entry in a CLanguageList and checks
// face, weight, size and character set. One CLanguageFonts object is reused throughout, so each
// Create has to replace what the previous call left.
TEST(LanguageFonts, FacesFromTheListWithFallbackForUnknownAndSystemDefault) {
    CLanguageList list;
    list.Add({1041, 128, "MS Gothic", "Japanese", "JA"});
    list.Add({1049, 204, "A Face Name Longer Than Thirty-One Characters", "Russian", "RU"});
    list.Add({1036, 0, "   ", "French", "FR"}); // a face that cannot make a font

    CLanguageFonts fonts;
    ASSERT_TRUE(fonts.Create(1041, &list));
    ASSERT_TRUE(fonts.NormalFont && fonts.BoldFont);
    EXPECT_EQ(fonts.NormalFont->family(), "MS Gothic");
    EXPECT_EQ(fonts.NormalFont->weight(), QFont::Normal);
    EXPECT_EQ(fonts.BoldFont->weight(), QFont::Bold);
    EXPECT_EQ(fonts.NormalFont->pixelSize(), LanguageFontPixelHeight());
    EXPECT_EQ(fonts.CharSet(), 128);

    ASSERT_TRUE(fonts.Create(1049, &list));
    // The listed face is longer than 31 characters and is cut to that length, the most a Windows
    // face name can hold.
    EXPECT_EQ(fonts.NormalFont->family().size(), 31);

    struct Case {
        LCID lcid;
        const char* why;
    } fallbacks[] = {{2048, "system default locale"}, {1055, "not in the list"}, {1036, "font not made"}};
    for (const Case& c : fallbacks) {
        ASSERT_TRUE(fonts.Create(c.lcid, &list)) << c.why;
        EXPECT_EQ(fonts.NormalFont->family(), "MS Sans Serif") << c.why;
        EXPECT_EQ(fonts.BoldFont->weight(), QFont::Bold) << c.why;
        // The earlier calls used 128 and 204, so 0 shows that the fallback also resets the
        // character set.
        EXPECT_EQ(fonts.CharSet(), 0) << c.why;
    }
}

TEST(LanguageFonts, EightPointsAtTheScreenResolution) {
    // 8 points at 96 pixels per inch are 11 pixels (8 * 96 / 72 rounded); the screen decides here.
    const int h = LanguageFontPixelHeight();
    // A range, because the resolution differs between machines.
    EXPECT_GE(h, 8);
    EXPECT_LE(h, 40);
}
