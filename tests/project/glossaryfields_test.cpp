// The glossary's field model: names of kinds and text-unit types, separators, qualifiers and the three
// profile values.
#include <gtest/gtest.h>

#include "project/glossaryfields.h"
#include "project/leverageunit.h"
#include "tests/support/fakes.h"

TEST(GlossaryFieldsTest, KindAndTypeNames) {
    EXPECT_EQ(GetGlossaryFieldKind("Original text"), GlossaryFieldKind::OriginalText);
    EXPECT_EQ(GetGlossaryFieldKind("Context information (full)"), GlossaryFieldKind::ContextFull);
    // Matching is case-sensitive: "original text" with a small o finds no kind and falls back to
    // Other, as the empty name does.
    EXPECT_EQ(GetGlossaryFieldKind("original text"), GlossaryFieldKind::Other);
    EXPECT_EQ(GetGlossaryFieldKind(""), GlossaryFieldKind::Other);
    EXPECT_EQ(GetGlossaryFieldKindName(GlossaryFieldKind::FileRefTranslated),
              "File reference for translated text");
    // Other has an empty name, which maps back to Other, so the two lookups agree; -1 gives an
    // empty name as well instead of failing.
    EXPECT_EQ(GetGlossaryFieldKindName(GlossaryFieldKind::Other), "");
    EXPECT_EQ(GetGlossaryFieldKindName(-1), "");

    struct {
        const char* name;
        int type;
    } names[] = {{"Menu", TextMenuItem},
                 {"Dialog", TextDialogString},
                 {"Menu popup", TextMenuPopup},
                 {"Dialog item", TextDialogItem},
                 {"#define", TextHashDefine},
                 {"Other resource", TextResource},
                 {"Stringtable", TextStringTable},
                 {"", TextUnknown},
                 {"menu", TextUnknown},
                 {"Version", TextVersionInfo},
                 {"o", TextUnknown}};
    // The row "o" occurs inside names such as "Dialog", so a lookup that accepted a partial match
    // would fail here.
    for (const auto& c : names)
        EXPECT_EQ(GetTextUnitTypeFromName(c.name), c.type) << c.name;

    CLeverageUnit unit;
    unit.SetKind(TextDialogCaption);
    EXPECT_EQ(GetUnitTypeNames(unit), "Dialog caption");
    unit.SetKind(TextUnknown);
    EXPECT_EQ(GetUnitTypeNames(unit), "Unknown");
}

TEST(GlossaryFieldsTest, SeparatorsAndQualifiers) {
    const char* delimiters[] = {"\t", ",", ".", "\n", "", ""};
    // The last pass turns 5 into -1, so the loop covers the four separators, then 4 just past them
    // and -1 below them; the latter two give an empty text.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetDelimiterText(i == 5 ? -1 : i), delimiters[i]) << i;
    // The flag picks the opening or the closing character. Joining both checks the pair at once,
    // which matters for 3, where "(" and ")" differ.
    EXPECT_EQ(GetQualifierText(1, true) + GetQualifierText(1, false), "\"\"");
    EXPECT_EQ(GetQualifierText(2, false), "'");
    EXPECT_EQ(GetQualifierText(3, true) + GetQualifierText(3, false), "()");
    EXPECT_EQ(GetQualifierText(0, true) + GetQualifierText(4, false), "");

    // A value is stripped when it both opens and closes with the chosen pair and has something in
    // between: a quoted "a" loses its quotes, while two quotes alone stay.
    struct {
        const char* value;
        int qualifier;
        const char* stripped;
    } cases[] = {{"\"Text\"", 1, "Text"},     {"\"\"", 1, "\"\""},   {"\"a\"", 1, "a"},
                 {"(Text)", 3, "Text"},       {"(Text", 3, "(Text"}, {"'x'", 1, "'x'"},
                 {"\"Text\"", 0, "\"Text\""}, {"()", 3, "()"}};
    for (const auto& c : cases)
        EXPECT_EQ(StripQualifier(c.value, c.qualifier), c.stripped) << c.value;
}

TEST(GlossaryFieldsTest, ProfileValuesReadAsThePageWritesThem) {
    CTestApp app;
    // Defaults write and read back the same lists; without a project the markers are stored plainly.
    const std::string custom = WriteCustomFieldList(1, 3, DefaultCustomFields());
    // Two lines give the separator and qualifier indexes, 1 and 3; then come three lines a field:
    // text, kind and a 0 or 1. The last field has kind 6 and a 1.
    EXPECT_EQ(custom, "1\n3\n\n0\n0\n\n1\n0\n\n5\n0\n\n4\n0\n\n3\n0\nTramvik Generated Glossary\n6\n1\n");
    const std::string quoralex = WriteQuoralexFieldList(DefaultQuoralexFields(), app.openProject);
    // Here a field takes four lines, with a name between text and kind. REFERENCE comes twice,
    // with kinds 4 and 3, so the name alone does not identify a field.
    EXPECT_EQ(quoralex, "Software\nCATEGORY\n6\n1\nWin32\nPLATFORM\n6\n1\n\nCONTEXT\n5\n0\n\nSOURCE\n0\n0\n"
                        "\nREFERENCE\n4\n0\n\nTARGET\n1\n0\n\nREFERENCE\n3\n0\n");
    GlossaryExportSettings s = GlossaryExportSettings::FromValues("0101", custom, quoralex);
    EXPECT_EQ(s.includeUntranslated, 0);
    EXPECT_EQ(s.removeAmpersands, 1);
    EXPECT_EQ(s.format, GlossaryDelimited);
    EXPECT_EQ(s.delimiterIndex, 1);
    EXPECT_EQ(s.qualifierIndex, 3);
    EXPECT_EQ(s.customFields, DefaultCustomFields());
    EXPECT_EQ(s.quoralexFields, DefaultQuoralexFields());

    // A group of another length gives every default; an unknown kind counts as Other; a copy owns
    // fields of its own.
    s = GlossaryExportSettings::FromValues("11", "", "");
    // The six default fields come back because "11" has two digits instead of four, not because
    // the list passed in is empty.
    EXPECT_EQ(s.customFields.size(), 6u);
    EXPECT_EQ(s.includeUntranslated, 1);
    s = GlossaryExportSettings::FromValues("1111", "0\n0\nOdd\n42\n0\n", "");
    ASSERT_EQ(s.customFields.size(), 1u);
    EXPECT_EQ(s.customFields[0], CGlossaryField("Odd", GlossaryFieldKind::Other, false));
    EXPECT_TRUE(s.quoralexFields.empty());
    CGlossaryFieldList copy = s.customFields;
    copy[0].SetText("Changed");
    EXPECT_EQ(s.customFields[0].GetText(), "Odd");

    // The current settings are read through the settings reader.
    app.fakeSettings.values["Glossary Export"] = "1001";
    // With four digits in the group, a list that ends after its two index lines means no fields
    // and does not bring back the defaults.
    app.fakeSettings.values["Custom Field List"] = "2\n0\n";
    s = GlossaryExportSettings::FromSettings(AfxGetAppContext()->GetSettings());
    EXPECT_EQ(s.format, GlossaryDelimited);
    EXPECT_EQ(s.delimiterIndex, 2);
    EXPECT_TRUE(s.customFields.empty());
}
