/*
 * Exercises a font description in its forms: as text, as a stored record, and as a structure that
 * belongs to someone else. The text cases compare both the parser's result and the fields it
 * leaves behind, since a failed parse still fills what it could read. Comparison and storage each
 * cover only part of the fields, so a font can lose its width on the way through an archive and
 * still compare equal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "formmodel/fontvalue.h"
#include "resources/stringids.h"
#include "tests/formmodel/hexfixture.h"

// The face name is what follows the last comma. So thirteen numbers alone give 49 both as the last
// number and as the name, and a name with a comma keeps only its tail. Fewer than thirteen numbers
// return FALSE, yet the numbers that were read are kept. A byte field wraps: 300 - 256 = 44.
TEST(FontValue, ParseLogFontText) {
    struct Case {
        const char* name;
        const char* text;
        BOOL result;
        const char* formatted; // the description parsed, in its text form
    } cases[] = {
        {"the default object font", "-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif", TRUE,
         "-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif"},
        {"thirteen numbers, no face name", "-12,0,0,0,400,0,0,0,0,3,2,1,49", TRUE,
         "-12,0,0,0,400,0,0,0,0,3,2,1,49,49"},
        {"five numbers", "-12,1,2,3,700", FALSE, "-12,1,2,3,700,0,0,0,0,0,0,0,0,700"},
        {"empty", "", FALSE, "0,0,0,0,0,0,0,0,0,0,0,0,0,"},
        {"a byte field of 300 keeps 44", "-8,0,0,0,400,300,0,0,0,0,0,0,0,Tahoma", TRUE,
         "-8,0,0,0,400,44,0,0,0,0,0,0,0,Tahoma"},
        {"a face name with a comma", "-8,0,0,0,400,0,0,0,0,0,0,0,0,Odd,Name", TRUE,
         "-8,0,0,0,400,0,0,0,0,0,0,0,0,Name"},
        {"a comma only at the start", ",Arial", FALSE, "0,0,0,0,0,0,0,0,0,0,0,0,0,"},
        {"a long face name is cut to 31 bytes",
         "1,0,0,0,0,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", TRUE,
         "1,0,0,0,0,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONT font;
        // Starts from bytes that are not zero, so a field the parser forgets to set shows up in
        // the formatted text instead of passing for 0.
        std::memset(&font, 0x5A, sizeof font);
        EXPECT_EQ(ParseLogFontText(font, c.text), c.result);
        EXPECT_EQ(FormatLogFontText(font), c.formatted);
        // The last of the 32 bytes must stay the terminator, which leaves 31 for the name: A to Z
        // and a to e in the longest case.
        EXPECT_EQ(font.lfFaceName[LF_FACESIZE - 1], 0);
    }
}

// The first two cases change only ignored fields and the letter case of the face name. Each later
// case changes a single compared field, so a failure points at that field.
TEST(FontValue, IsEqualComparesTheDrawnFields) {
    CFontValue base;
    base.SetFromText("-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif");
    struct Case {
        const char* text;
        BOOL equal;
    } cases[] = {
        {"-11,7,0,0,400,0,1,0,0,1,2,1,34,MS Sans Serif", TRUE}, // width and underline are not compared
        {"-11,0,5,5,400,0,0,1,0,1,2,1,34,ms sans serif",
         TRUE}, // nor escapement, orientation, strike-out; case
        {"-12,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif", FALSE}, // height
        {"-11,0,0,0,700,0,0,0,0,1,2,1,34,MS Sans Serif", FALSE}, // weight
        {"-11,0,0,0,400,1,0,0,0,1,2,1,34,MS Sans Serif", FALSE}, // italic
        {"-11,0,0,0,400,0,0,0,1,1,2,1,34,MS Sans Serif", FALSE}, // character set
        {"-11,0,0,0,400,0,0,0,0,1,2,1,34,Tahoma", FALSE},        // face
    };
    for (const Case& c : cases) {
        CFontValue other;
        other.SetFromText(c.text);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.text;
        EXPECT_EQ(base.IsNotEqual(other), !c.equal) << c.text;
    }
}

TEST(FontValue, StoringDropsTheFieldsItDoesNotHold) {
    CFontValue font;
    // Width 7 and strike-out 1 are set here so that their return as 0 proves they were not stored.
    font.SetFromText("-11,7,0,0,400,0,0,1,0,1,2,1,34,MS Sans Serif");
    CArchive out;
    font.Serialize(out);
    CArchive in(out.GetBuffer());
    CFontValue read;
    read.Serialize(in);
    EXPECT_EQ(read.GetLogFont()->lfWidth, 0);
    EXPECT_EQ(read.GetLogFont()->lfStrikeOut, 0);
    EXPECT_TRUE(read.IsEqual(font));
}

TEST(FontValue, DesignatedDescriptionAndEmptiness) {
    CFontValue font;
    EXPECT_TRUE(font.IsEmpty());
    EXPECT_TRUE(font.LoadFromStringResource(IDS_FORM_DEFAULT_FIXED_FONT));
    EXPECT_FALSE(font.IsEmpty());
    EXPECT_FALSE(font.LoadFromStringResource(1)); // no such string: unchanged
    EXPECT_FALSE(font.IsEmpty());

    LOGFONT held;
    std::memset(&held, 0, sizeof held);
    CFontValue view;
    // From here the value works on held instead of its own font: loading and clearing write
    // straight into that structure, which must therefore outlive the value.
    view.Designate(&held);
    view.LoadFromStringResource(IDS_FORM_DEFAULT_OBJECT_FONT);
    EXPECT_EQ(held.lfHeight, -11);
    CFontValue copy;
    copy.Copy(view); // the copy takes the 60 bytes into its own font
    EXPECT_EQ(copy.GetLogFont(), &copy.GetOwnFont());
    // Five 4-byte numbers, eight single bytes and the 32-byte name fill the 60 bytes without
    // padding, so a byte comparison is exact.
    EXPECT_EQ(std::memcmp(&copy.GetOwnFont(), &held, sizeof held), 0);
    view.Clear();
    EXPECT_EQ(held.lfHeight, 0);
}
