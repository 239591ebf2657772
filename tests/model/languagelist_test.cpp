/*
 * Checks that the language list survives the trip to the registry and back, and which stored
 * values it accepts. A value's name is the language id in hexadecimal; its text is the character
 * set in hexadecimal, the HTML locale, the display name and the font face, separated by
 * semicolons. Each registry test uses its own file in a temporary folder.
 */
#include <gtest/gtest.h>

#include "model/languagelist.h"
#include "platform/registry/registry.h"
#include "tests/support/fakes.h"

namespace {
const char* const kKey = "HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales";
}

TEST(LanguageList, EmptyRegistryGivesTheBuiltInLanguagesAndWritesThem) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    CLanguageList list;
    list.Load(&reg);
    ASSERT_EQ(list.GetCount(), 43u);
    EXPECT_EQ(list.GetAt(0).Lcid, 1052u);
    EXPECT_EQ(list.GetAt(0).CharSet, 204u);
    EXPECT_EQ(list.GetAt(42).DisplayName, "Turkish");
    EXPECT_EQ(list.GetAt(11).FaceName, "Tahoma");
    EXPECT_EQ(reg.EnumValueNames(kKey).size(), 43u);
    // The name 0409 is 1033 in hexadecimal; likewise the 86 in the next value is character set
    // 134.
    EXPECT_EQ(reg.GetString(kKey, "0409").value_or(""), "00;EN-US;English (USA);Tahoma");
    EXPECT_EQ(reg.GetString(kKey, "0804").value_or(""), "86;ZH-CN;Chinese (Simplified);Tahoma");

    // A second store on the same file reads the same list back.
    CRegistry again(dir.File("registry.dat"));
    CLanguageList reread;
    reread.LoadFromRegistry(&again);
    ASSERT_EQ(reread.GetCount(), 43u);
    EXPECT_EQ(reread.GetLanguageCode(2052), "ZH-CN");
    EXPECT_EQ(reread.GetLanguageName(1041), "Japanese");
}

TEST(LanguageList, ValuesAreReadByTheirRules) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    // Three digits are enough for a name; 40G in the next value fails because G is no hexadecimal
    // digit.
    reg.SetString(kKey, "409", "00;EN;English;Tahoma");
    reg.SetString(kKey, "40G", "00;XX;Skipped;Tahoma");
    // Spaces around the parts are trimmed, and the face is whatever follows the third semicolon,
    // including further semicolons.
    reg.SetString(kKey, "10409", "EE; PL ; Polish (long) ;Arial; Narrow");
    reg.SetString(kKey, "0407", "00;DE;German;");     // empty face
    reg.SetString(kKey, "0408", "0;EL;Greek;Tahoma"); // one-digit character set
    reg.SetString(kKey, "0410", "00 IT Italian");     // no ';'
    reg.SetString(kKey, "0411", "80;JA");             // missing parts: no face
    // The text is well formed, so it is the empty name that rules this value out.
    reg.SetString(kKey, "", "00;NONE;None;Tahoma");
    CLanguageList list;
    list.LoadFromRegistry(&reg);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0).Lcid, 0x409u);
    EXPECT_EQ(list.GetAt(0).DisplayName, "English");
    EXPECT_EQ(list.GetAt(1).Lcid, 0x1040u); // only the first four digits count
    EXPECT_EQ(list.GetAt(1).CharSet, 0xEEu);
    EXPECT_EQ(list.GetAt(1).HtmlLocale, "PL");
    EXPECT_EQ(list.GetAt(1).DisplayName, "Polish (long)");
    EXPECT_EQ(list.GetAt(1).FaceName, "Arial; Narrow");
}

TEST(LanguageList, SaveRewritesTheKeyAndDropsSemicolons) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    reg.SetString(kKey, "0C0A", "00;ES;Old;Tahoma");
    CLanguageList list;
    list.Add({0x0C0A, 0, "Tahoma", "Spanish; modern", "ES;X"});
    // Five digits are written in full as "12345", but reading takes the first four, so the entry
    // comes back as 0x1234.
    list.Add({0x12345, 0xB2, "Arial", "Big", "BG"});
    ASSERT_TRUE(list.Save(&reg));
    // Save strips the semicolons from the list in memory too, not just from the stored text, where
    // they would shift the parts that follow.
    EXPECT_EQ(list.GetAt(0).DisplayName, "Spanish modern");
    EXPECT_EQ(reg.EnumValueNames(kKey), (std::vector<std::string>{"0C0A", "12345"}));
    EXPECT_EQ(reg.GetString(kKey, "0C0A").value_or(""), "00;ESX;Spanish modern;Tahoma");
    CLanguageList back;
    // With values present Load takes those two and does not add the built-in languages.
    back.Load(&reg);
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.GetAt(0).DisplayName, "Spanish modern");
    EXPECT_EQ(back.GetAt(1).Lcid, 0x1234u);
    EXPECT_EQ(back.GetAt(1).CharSet, 0xB2u);
}

TEST(LanguageList, Lookups) {
    CLanguageList list;
    EXPECT_TRUE(CLanguageList::IsDbcsLanguage(1028));
    EXPECT_TRUE(CLanguageList::IsDbcsLanguage(2052));
    // The whole id is compared: 0x10411 is not cut down to 0x0411.
    EXPECT_FALSE(CLanguageList::IsDbcsLanguage(0x0411 | 0x10000));
    // An id that is not listed gives false, so the same question turns true only after
    // LoadDefaults.
    EXPECT_FALSE(list.IsAnsiCharset(1033)); // not in the list
    list.LoadDefaults();
    EXPECT_TRUE(list.IsAnsiCharset(1033));
    EXPECT_FALSE(list.IsAnsiCharset(1052));
    EXPECT_FALSE(list.IsAnsiCharset(1035)); // Baltic as listed
    EXPECT_EQ(list.GetLanguageName(9999), "");
    EXPECT_TRUE(CLanguageList::IsBuiltIn(3084));
    EXPECT_FALSE(CLanguageList::IsBuiltIn(0x0C0A));
    EXPECT_EQ(CLanguageList::GetFlagBitmapId(1033), 3606u);
    // 0x0C0A has a flag although it is not built in, so the two lookups do not cover the same ids.
    EXPECT_EQ(CLanguageList::GetFlagBitmapId(0x0C0A), 3583u);
    EXPECT_EQ(CLanguageList::GetCharsetName(0), "Ansi-1252");
    EXPECT_EQ(CLanguageList::GetCharsetName(238), "Central European");
    EXPECT_EQ(CLanguageList::GetCharsetName(130), "");
    // Entry 0 was 1052; the later entries move up, so indexes held from before no longer fit.
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCount(), 42u);
    EXPECT_EQ(list.GetAt(0).Lcid, 1025u);
}
