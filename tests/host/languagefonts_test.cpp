// The fonts of a language.
#include <gtest/gtest.h>

#include "host/languagefonts.h"
#include "model/languagelist.h"
#include "tests/support/fakes.h"

TEST(LanguageFonts, FacesFromTheListWithFallbackForUnknownAndSystemDefault) {
    CTestApp app;
    CLanguageList list;
    list.Add({1041, 128, "DejaVu Sans", "Japanese", "JA"}); // installed by scripts/setup
    list.Add({1030, 0, "Tahoma", "Danish", "DA"});          // the list's default face: drawn in a stand-in
    list.Add({1049, 204, "A Face Name Longer Than Thirty-One Characters", "Russian", "RU"});
    list.Add({1036, 0, "   ", "French", "FR"}); // a face that cannot make a font

    CLanguageFonts fonts;
    ASSERT_TRUE(fonts.Create(1041, &list));
    ASSERT_TRUE(fonts.NormalFont && fonts.BoldFont);
    EXPECT_EQ(fonts.NormalFont->family(), "DejaVu Sans");
    EXPECT_EQ(fonts.NormalFont->weight(), QFont::Normal);
    EXPECT_EQ(fonts.BoldFont->weight(), QFont::Bold);
    EXPECT_EQ(fonts.NormalFont->pixelSize(), LanguageFontPixelHeight());
    EXPECT_EQ(fonts.CharSet(), 128);
    ASSERT_TRUE(fonts.Create(1030, &list));
    EXPECT_EQ(fonts.NormalFont->family(), "Tahoma");

    // A face is cut to 31 characters.
    std::unique_ptr<QFont> font;
    ASSERT_TRUE(CreateLanguageFont(font, "A Face Name Longer Than Thirty-One Characters", 204, 400));
    EXPECT_EQ(font->family().size(), 31);

    // A face that is not installed keeps its language's character set, so that the texts are still
    // read in the language's code page.
    struct Case {
        LCID lcid;
        int charSet;
        const char* why;
    } fallbacks[] = {{2048, 0, "system default locale"},
                     {1055, 0, "not in the list"},
                     {1036, 0, "font not made"},
                     {1049, 204, "face not installed"}};
    for (const Case& c : fallbacks) {
        ASSERT_TRUE(fonts.Create(c.lcid, &list)) << c.why;
        EXPECT_EQ(fonts.NormalFont->family(), "MS Sans Serif") << c.why;
        EXPECT_EQ(fonts.BoldFont->weight(), QFont::Bold) << c.why;
        EXPECT_EQ(fonts.CharSet(), c.charSet) << c.why;
    }
    // Only the missing face is told, once however often its fonts are made.
    ASSERT_TRUE(fonts.Create(1049, &list));
    const std::vector<std::string> log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "The font \"A Face Name Longer Than Thirty-One Characters\" of Russian is not installed; "
              "\"MS Sans Serif\" is used instead.");
}

TEST(LanguageFonts, EightPointsAtTheScreenResolution) {
    // 8 points at 96 pixels per inch are 11 pixels (8 * 96 / 72 rounded); the screen decides here.
    const int h = LanguageFontPixelHeight();
    EXPECT_GE(h, 8);
    EXPECT_LE(h, 40);
}
