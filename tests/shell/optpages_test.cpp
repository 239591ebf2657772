// The settings pages as plain objects: every settings group read from its stored form, written back,
// and replaced by the page's defaults when the stored form is malformed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "model/languagelist.h"
#include "model/resourcekinds.h"
#include "platform/registry/profile.h"
#include "resources/stringids.h"
#include "shell/optionsstore.h"
#include "tests/shell/optionstest.h"

namespace {

// One row of the table for the settings groups. The stored and the expected form differ where
// loading repairs a value or replaces it by defaults; a row without a check compares only the
// text.
struct GroupCase {
    const char* group;
    const char* stored;                              // what the profile holds
    const char* expected;                            // what the page writes back after loading it
    std::function<bool(const COptionsStore&)> check; // the page values the stored form gives
};

// No QApplication is created here, because the pages are used without their windows. The registry
// is declared first, so the private file is open before the application object is built and stays
// so until it is gone.
class OptPagesTest : public ::testing::Test {
protected:
    // The folder ends in a slash on purpose: the default project folder keeps it, while the
    // default report folder drops it and becomes "/opt/tramvik".
    void SetUp() override { app.programFolder = "/opt/tramvik/"; }
    optionstest::PrivateRegistry registry;
    CTestApp app;
};

TEST_F(OptPagesTest, EveryGroupReadsWritesAndFallsBackToDefaults) {
    // Several groups use strings with few or alternating ones, so that a member reading a
    // neighbour's digit gets a wrong value and fails its check.
    const GroupCase cases[] = {
        // valid values round-trip and set the members they name
        {"Binary Output", "101010101", "101010101",
         [](const COptionsStore& o) {
             return o.m_pBinaryOutput->Dialogs == 1 && o.m_pBinaryOutput->Graphics == 0 &&
                    o.m_pBinaryOutput->TargetMode == 0 && o.m_pBinaryOutput->Accelerators == 1;
         }},
        {"RC Parser", "01100", "01100",
         [](const COptionsStore& o) {
             // Checks all five digits of "01100", so the order of the members within the group is
             // fixed completely.
             return o.m_pRcParser->IgnoreIncludeFiles == 0 && o.m_pRcParser->SearchIncludePaths == 1 &&
                    o.m_pRcParser->SearchPathPaths == 1 && o.m_pRcParser->ReportUnlocatableIncludes == 0 &&
                    o.m_pRcParser->ReportUnlocatableIds == 0;
         }},
        {"RC Output", "000000001", "000000001",
         [](const COptionsStore& o) {
             return o.m_pRcOutput->Accelerators == 1 && o.m_pRcOutput->Dialogs == 0;
         }},
        {"Translating", "101", "101",
         [](const COptionsStore& o) {
             return o.m_pTranslating->ReportNotMatching == 1 &&
                    o.m_pTranslating->OverwriteTranslations == 1 &&
                    o.m_pTranslating->ReportMatchingInconsistencies == 0;
         }},
        {"Updating", "10000000100", "10000000100",
         [](const COptionsStore& o) {
             return o.m_pUpdating->ReportNotMatching == 1 &&
                    o.m_pUpdating->ReportMatchingInconsistencies == 1 && o.m_pUpdating->Graphics == 0;
         }},
        {"Leverage", "2111110110", "2111110110",
         [](const COptionsStore& o) {
             // This page keeps the digit itself, so 2 survives as a member value. GetSwitch
             // answers only whether the digit is '1', hence false for the same position.
             return o.m_pLeverage->ContextSensitive == 2 && o.GetSwitch("Leverage", 0) == false;
         }},
        {"PseudoTranslating", "10000001", "10000001",
         [](const COptionsStore& o) {
             return o.m_pPseudoTranslate->Dialogs == 1 && o.m_pPseudoTranslate->Defines == 0 &&
                    o.m_pPseudoTranslate->OverwriteTranslations == 1;
         }},
        {"Glossary Export", "0101", "0101",
         [](const COptionsStore& o) {
             // The group is present but both field lists are absent. That gives empty lists, not
             // the default fields, which come only when the group itself is unusable.
             return o.m_pGlossaryExport->IncludeUntranslated == 0 &&
                    o.m_pGlossaryExport->GlossaryFormat == 1 && o.m_pGlossaryExport->CustomFields.empty() &&
                    o.m_pGlossaryExport->QuoralexFields.empty();
         }},
        {"Binary Parser", "11Out.htm|C:\\Reports\\|x", "11Out.htm|C:\\Reports\\|x",
         [](const COptionsStore& o) {
             // After two digits comes the file name, then the folder. Only the first bar separates
             // them, so a second bar stays part of the folder.
             return o.m_pBinaryParser->ReportFolderChoice == 1 &&
                    o.m_pBinaryParser->ReportFileName == "Out.htm" &&
                    o.m_pBinaryParser->ReportFolder == "C:\\Reports\\|x";
         }},
        {"Binary Parser", "101", "101|",
         [](const COptionsStore& o) {
             // The third character already belongs to the file name, which makes it "1". Without a
             // bar the folder is empty; the bar is added on writing, and the report name gets its
             // ".htm" when it is asked for.
             return o.m_pBinaryParser->CreateReport == 1 && o.m_pBinaryParser->ReportFolderChoice == 0 &&
                    o.m_pBinaryParser->ReportFileName == "1" && o.m_pBinaryParser->ReportFolder.empty() &&
                    o.GetBinaryReportName() == "1.htm";
         }},
        // characters other than '1' read as 0 on the plain switch pages
        {"RC Output", "12a1x1-11", "100101011", nullptr},
        // wrong length, empty or absent: the page's defaults
        {"Binary Output", "11011110", "110111101", nullptr},
        {"Binary Output", "", "110111101", nullptr},
        {"RC Parser", "111100", "11110", nullptr},
        {"RC Output", "1", "111111111", nullptr},
        {"Translating", "1111", "000", nullptr},
        {"Updating", "0", "01111111011", nullptr},
        {"Leverage", "11111101100", "1111110110", nullptr},
        {"PseudoTranslating", "1111111", "11111110", nullptr},
        {"Glossary Export", "11111", "1110", nullptr},
        {"Binary Parser", "10", "10Report.htm|/opt/tramvik", nullptr},
        // the pages that keep a digit's raw value refuse characters that are no digits
        {"Leverage", "1a11110110", "1111110110", nullptr},
        {"PseudoTranslating", "1111111/", "11111110", nullptr},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " = " + c.stored);
        // Clears what the previous row stored, so each row sees only its own group and absent
        // values for the rest.
        DeleteProfileSection(kOptionsSection);
        WriteProfileString(kOptionsSection, c.group, c.stored);
        COptionsStore options;
        // Checked before anything is stored, so it shows what loading made of the text. For
        // "12a1x1-11", the characters other than '1' become 0 and the result is "100101011".
        EXPECT_EQ(options.GetValue(c.group), c.expected);
        if (c.check) {
            EXPECT_TRUE(c.check(options));
        }
        // Writing replaces the stored text by the form the page holds, so a malformed value is
        // also repaired in the profile.
        options.StoreAll();
        EXPECT_EQ(GetProfileString(kOptionsSection, c.group), c.expected);
    }
}

TEST_F(OptPagesTest, EmptyProfileGivesEveryDefault) {
    DeleteProfileSection(kOptionsSection);
    COptionsStore options;
    // The custom list starts with the delimiter and qualifier indexes, followed by three lines per
    // field: text, kind and flag. The Quoralex list has no such start and takes four lines per
    // field, with the marker after the text.
    const std::pair<const char*, const char*> expected[] = {
        {"Translating", "000"},
        {"Project", ""},
        {"Vendor", ""},
        {"Version", ""},
        {"Folder", "/opt/tramvik/"},
        {"Source LCID", "1033"},
        {"Target LCID", "1036"},
        {"Glossary Export", "1110"},
        {"Leverage", "1111110110"},
        {"Binary Parser", "10Report.htm|/opt/tramvik"},
        {"Binary Output", "110111101"},
        {"RC Parser", "11110"},
        {"RC Output", "111111111"},
        {"PseudoTranslating", "11111110"},
        {"StatsDlgComp", "11"},
        {"StatsDlgMed", "6"},
        {"StatsMenuComp", "11"},
        {"StatsMenuMed", "6"},
        {"Updating", "01111111011"},
        {"Custom Field List",
         "0\n0\n\n0\n0\n\n1\n0\n\n5\n0\n\n4\n0\n\n3\n0\nTramvik Generated Glossary\n6\n1\n"},
        {"Quoralex Field List",
         "Software\nCATEGORY\n6\n1\nWin32\nPLATFORM\n6\n1\n\nCONTEXT\n5\n0\n\nSOURCE\n0\n0\n"
         "\nREFERENCE\n4\n0\n\nTARGET\n1\n0\n\nREFERENCE\n3\n0\n"},
    };
    // Ties the table to the store: a value added to the store without a row here fails, even
    // though the loop below would not notice it.
    EXPECT_EQ(options.ValueNames().size(), std::size(expected));
    for (const auto& [name, value] : expected)
        EXPECT_EQ(options.GetValue(name), value) << name;
    // An unknown name is answered with an empty string, which by itself cannot be told from a
    // value that is empty.
    EXPECT_EQ(options.GetValue("No Such Value"), "");
}

TEST_F(OptPagesTest, GlossaryFieldListsReadTheirRecords) {
    WriteProfileString(kOptionsSection, "Glossary Export", "1111");
    // Delimiter 2, qualifier 3, then three records. "Fixed" asks for kind 2 but has flag 1, which
    // makes it kind 6; "Tail" ends after its kind, and the missing flag reads as 0.
    WriteProfileString(kOptionsSection, "Custom Field List", "2\n3\nName\n4\n0\nFixed\n2\n1\nTail\n1");
    WriteProfileString(kOptionsSection, "Quoralex Field List", "T\n<MARK>\n3\n0\n\n\n0\n0\n");
    COptionsStore options;
    const COptGlossaryExportTab& g = *options.m_pGlossaryExport;
    EXPECT_EQ(g.DelimiterIndex, 2);
    EXPECT_EQ(g.QualifierIndex, 3);
    EXPECT_EQ(g.GetFieldDelimiter(), ".");
    // The argument selects the closing qualifier, which matters for pairs such as the parentheses
    // of index 3.
    EXPECT_EQ(g.GetTextQualifier(false), "(");
    EXPECT_EQ(g.GetTextQualifier(true), ")");
    ASSERT_EQ(g.CustomFields.size(), 3u);
    EXPECT_EQ(g.CustomFields[0], CGlossaryField("Name", GlossaryFieldKind::FileRefOriginal, false));
    EXPECT_EQ(g.CustomFields[1], CGlossaryField("Fixed")); // flag 1: always kind 6
    EXPECT_EQ(g.CustomFields[2],
              CGlossaryField("Tail", GlossaryFieldKind::TranslatedText, false)); // last line without end
    ASSERT_EQ(g.QuoralexFields.size(), 2u);
    // The member keeps the brackets it was given. They are removed only when the list is written,
    // as the next check shows.
    EXPECT_EQ(g.QuoralexFields[0].GetStoredMarker(), "<MARK>");
    // Stored markers lose their angle brackets; the original's marker without a project is SOURCE.
    EXPECT_EQ(options.GetValue("Quoralex Field List"), "T\nMARK\n3\n0\n\nSOURCE\n0\n0\n");
}

// The lists are stored one item per line, so a line break inside a text would shift each record
// after it. The second field of each list is there to show that this does not happen.
TEST_F(OptPagesTest, GlossaryFieldWithLineFeedKeepsTheFieldsAfterIt) {
    WriteProfileString(kOptionsSection, "Glossary Export", "1111");
    COptionsStore options;
    auto& g = *options.m_pGlossaryExport;
    g.CustomFields = {CGlossaryField("two\nlines"),
                      CGlossaryField("next", GlossaryFieldKind::ContextAbbr, false)};
    g.QuoralexFields = {{"a\r\nb", GlossaryFieldKind::Other, true, "M\nN"},
                        {"after", GlossaryFieldKind::FileRefOriginal, false, "REF"}};
    options.StoreAll();
    // A second store reads the profile afresh, so the checks below see the stored form and not the
    // members edited above.
    COptionsStore again;
    const auto& h = *again.m_pGlossaryExport;
    ASSERT_EQ(h.CustomFields.size(), 2u);
    EXPECT_EQ(h.CustomFields[0].GetText(), "two lines");
    EXPECT_EQ(h.CustomFields[1], CGlossaryField("next", GlossaryFieldKind::ContextAbbr, false));
    ASSERT_EQ(h.QuoralexFields.size(), 2u);
    // Each line break character becomes one space, so "\r\n" gives two of them and "a\r\nb" turns
    // into "a  b".
    EXPECT_EQ(h.QuoralexFields[0].GetText(), "a  b");
    EXPECT_EQ(h.QuoralexFields[1], CQuoralexField("after", GlossaryFieldKind::FileRefOriginal, false, "REF"));
}

// One parser: what the page stores reads back through the glossary's own reading of the settings.
TEST_F(OptPagesTest, GlossaryPageValuesReadBackThroughTheGlossary) {
    COptionsStore options;
    auto& g = *options.m_pGlossaryExport;
    g.SetDefaults();
    g.RemoveAmpersands = 0;
    g.GlossaryFormat = 1;
    g.DelimiterIndex = 1;
    g.QualifierIndex = 3;
    g.CustomFields.Add(CGlossaryField("Kind", GlossaryFieldKind::ContextAbbr, false));
    g.QuoralexFields.Add(CQuoralexField("", GlossaryFieldKind::FileRefOriginal, false, "<<REF>>"));
    const GlossaryExportSettings read = GlossaryExportSettings::FromValues(
        options.GetValue("Glossary Export"), options.GetValue("Custom Field List"),
        options.GetValue("Quoralex Field List"));
    EXPECT_EQ(read.includeUntranslated, 1);
    EXPECT_EQ(read.removeAmpersands, 0);
    EXPECT_EQ(read.format, GlossaryDelimited);
    EXPECT_EQ(read.delimiterIndex, 1);
    EXPECT_EQ(read.qualifierIndex, 3);
    EXPECT_EQ(read.customFields, g.CustomFields);
    ASSERT_EQ(read.quoralexFields.size(), g.QuoralexFields.size());
    // Markers are compared as GetMarker gives them, because the written form has lost the brackets
    // and the raw stored markers could differ.
    for (std::size_t i = 0; i < read.quoralexFields.size(); ++i)
        EXPECT_EQ(read.quoralexFields[i].GetMarker(nullptr), g.QuoralexFields[i].GetMarker(nullptr)) << i;
    // The default list has seven fields, so index 7 is the one added above with the marker
    // "<<REF>>".
    EXPECT_EQ(read.quoralexFields[7].GetMarker(nullptr),
              "<REF>"); // the brackets a user typed are not doubled
}

TEST_F(OptPagesTest, ProjectDefaultsAndStatistics) {
    WriteProfileInt(kOptionsSection, "Source LCID", 0x7777);
    WriteProfileString(kOptionsSection, "Folder", "/work/projects/");
    // Three of the four thresholds are present and consistent, and still none of them is used:
    // they are taken over together or not at all.
    WriteProfileString(kOptionsSection, "StatsDlgComp", "20");
    WriteProfileString(kOptionsSection, "StatsDlgMed", "10");
    WriteProfileString(kOptionsSection, "StatsMenuComp", "9");
    COptionsStore options; // "StatsMenuMed" absent: all four thresholds take their defaults
    // The LCID is loaded as it stands, even though it is in no language list. The target, which is
    // absent, gets its own default.
    EXPECT_EQ(options.m_pProject->SourceLcid, 0x7777u);
    EXPECT_EQ(options.m_pProject->TargetLcid, 1036u);
    EXPECT_EQ(options.m_pStatistics->DialogComplex, "11");
    EXPECT_EQ(options.m_pStatistics->MenuMedium, "6");
    options.m_pProject->ProjectName = "Demo";
    options.m_pProject->SetDefaults();
    EXPECT_EQ(options.m_pProject->ProjectName, "");
    EXPECT_EQ(options.m_pProject->SourceLcid, 1033u);
    EXPECT_EQ(options.m_pProject->Folder, "/work/projects/"); // defaults keep the folder
}

TEST_F(OptPagesTest, StatisticsThresholdsAreValidatedConsistently) {
    COptionsStore options;
    COptStatisticsTab& s = *options.m_pStatistics;
    // Medium and complex for dialogs, then the same for menus, and the message expected, with 0
    // for valid values. Text without a number counts as 0, so "abc" accepts a complex value of 1
    // but not of 0. In the last two rows complex is above medium, and only the sign causes the
    // refusal.
    struct {
        const char *dm, *dc, *mm, *mc;
        UINT reason;
    } cases[] = {
        {"5", "6", "6", "11", 0},
        {"6", "6", "6", "11", IDS_COMPLEX_NOT_ABOVE_MEDIUM},
        {"6", "11", "11", "6", IDS_COMPLEX_NOT_ABOVE_MEDIUM},
        {"abc", "1", "6", "11", 0},
        {"abc", "0", "6", "11", IDS_COMPLEX_NOT_ABOVE_MEDIUM},
        {"-1", "6", "6", "11", IDS_COMPLEXITY_NEGATIVE},
        {"6", "11", "-5", "-2", IDS_COMPLEXITY_NEGATIVE},
        {"-7", "-6", "6", "11", IDS_COMPLEXITY_NEGATIVE},
    };
    for (const auto& c : cases) {
        s.DialogMedium = c.dm, s.DialogComplex = c.dc, s.MenuMedium = c.mm, s.MenuComplex = c.mc;
        EXPECT_EQ(s.CheckValues(), c.reason) << c.dm << " " << c.dc << " " << c.mm << " " << c.mc;
    }
    // The menu values are still the valid 6 and 11 of the last row, so the dialog pair alone is at
    // fault.
    s.DialogMedium = "6", s.DialogComplex = "6";
    EXPECT_FALSE(s.Validate());
    // CheckValues only returns a reason and Validate shows it. One prompt in all proves that the
    // rows above showed none.
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "The values for complex must be greater than the values for medium.");
    // Leading zeros go and the text is cut after the number, but a lone "0" stays, and text that
    // starts with no digit is returned unchanged.
    EXPECT_EQ(COptStatisticsTab::Normalise("007"), "7");
    EXPECT_EQ(COptStatisticsTab::Normalise("12ab"), "12");
    EXPECT_EQ(COptStatisticsTab::Normalise("0"), "0");
    EXPECT_EQ(COptStatisticsTab::Normalise("ab"), "ab");
    EXPECT_EQ(COptStatisticsTab::Normalise(""), "");
}

// Every switch a kind's description names is a field of the page that owns the switch's group, stored
// at the switch's digit and nowhere else, and the binary output selects every kind by default; a kind
// whose switch no page keeps, or keeps elsewhere, shows here.
TEST_F(OptPagesTest, EveryKindsSwitchIsAFieldOfItsPage) {
    COptionsStore options;
    // Collects the pages made of switches by their type, so a switch page added to the store later
    // is covered without a change here.
    std::vector<COptSwitchTab*> pages;
    for (COptTab* page : options.Pages())
        if (auto* switchPage = dynamic_cast<COptSwitchTab*>(page)) pages.push_back(switchPage);
    // The defaults are checked in a loop of their own, before the second loop overwrites the
    // fields of these same pages.
    options.m_pBinaryOutput->SetDefaults();
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        const int* byDefault = options.m_pBinaryOutput->KindField(kind);
        EXPECT_TRUE(byDefault && *byDefault == 1) << kind.className;
    }
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        const std::optional<SettingSwitchId> named[] = {kind.scriptOutput, kind.binaryOutput,
                                                        kind.pseudoTranslating};
        for (COptSwitchTab* page : pages) {
            SCOPED_TRACE(page->GroupName());
            // Points to the kind's switch in this page's group, or stays null when the kind names
            // none. In the null case the page must not offer a field for the kind either.
            const std::optional<SettingSwitchId>* own = nullptr;
            for (const std::optional<SettingSwitchId>& id : named)
                if (id && page->GroupName() == id->group) own = &id;
            int* field = page->KindField(kind);
            if (!own) {
                EXPECT_EQ(field, nullptr);
                continue;
            }
            ASSERT_NE(field, nullptr);
            const std::size_t length = page->ToGroup().size();
            // Starting from all zeros, setting the one field must produce a single '1' at the
            // index of the switch. This catches a field stored at the wrong digit as well as one
            // stored twice. The length comes from the page's own written form, since FromGroup
            // refuses a wrong one.
            ASSERT_TRUE(page->FromGroup(std::string(length, '0')));
            *field = 1;
            std::string expected(length, '0');
            expected[(*own)->index] = '1';
            EXPECT_EQ(page->ToGroup(), expected);
        }
    }
    // Each of the three kind switch groups has a page.
    for (const char* group :
         {switches::RcOutput::Group, switches::BinaryOutput::Group, switches::PseudoTranslating::Group}) {
        // Without this check a missing page would go unnoticed, because the loop above looks only
        // at pages that exist.
        EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const COptSwitchTab* page) {
            return page->GroupName() == group;
        })) << group;
    }
}

TEST_F(OptPagesTest, SwitchesAreReadAsTheWrittenGroupShowsThem) {
    COptionsStore options;
    // Compares GetSwitch with the written text at each position and at two positions past the end,
    // where the answer must be false and not a read outside the text. It runs for each value name,
    // including plain texts such as the folder.
    auto agree = [&](const std::string& group) {
        SCOPED_TRACE(group);
        const std::string written = options.GetValue(group);
        for (std::size_t i = 0; i < written.size() + 2; ++i)
            EXPECT_EQ(options.GetSwitch(group, i), i < written.size() && written[i] == '1') << i;
    };
    for (const std::string& group : options.ValueNames())
        agree(group);
    // A member changed after a lookup is read at once.
    options.m_pLeverage->Dialogs = 1;
    // The member is changed directly, with no store or load in between, so an answer remembered
    // from an earlier lookup would fail here.
    EXPECT_TRUE(options.GetSwitch(switches::Leverage::Group, switches::Leverage::Dialogs.index));
    options.m_pLeverage->Dialogs = 0;
    EXPECT_FALSE(options.GetSwitch(switches::Leverage::Group, switches::Leverage::Dialogs.index));
    // A member of another width moves the digits after it.
    options.m_pLeverage->ContextSensitive = 12;
    options.m_pTranslating->ReportNotMatching = -1;
    for (const char* group : {switches::Leverage::Group, switches::Translating::Group})
        agree(group);
}

TEST_F(OptPagesTest, PseudoTranslationPrefixAndSuffixAreNeverStored) {
    COptionsStore options;
    auto& p = *options.m_pPseudoTranslate;
    p.PrefixChoice = 1, p.PrefixText = "[", p.SuffixChoice = 2, p.SuffixText = "]";
    p.SetDefaults();
    // Neither resetting nor loading touches the prefix and suffix, so they last as long as the
    // store does.
    p.Load();
    EXPECT_EQ(p.GetPrefixText(), "[");
    // The suffix text is "]", but it counts only while the choice is 1. With 2 or 0 the result is
    // empty and the text is ignored.
    EXPECT_EQ(p.GetSuffixText(), "");
    p.SuffixChoice = 0;
    EXPECT_EQ(p.GetSuffixText(), "");
}

// The fonts page has no data of its own but handles the application's language list. Store writes
// the added language, SetDefaults removes it from memory only, and Load brings it back from the
// registry.
TEST_F(OptPagesTest, FontsPageLoadsStoresAndResetsTheLanguageList) {
    COptionsStore options;
    const std::size_t builtIn = app.languageList.GetCount();
    app.languageList.Add({0x0C1A, 204, "Tahoma", "Serbian (Cyrillic)", "SR"});
    options.m_pFonts->Store();
    options.m_pFonts->SetDefaults();
    EXPECT_EQ(app.languageList.GetCount(), builtIn);
    options.m_pFonts->Load();
    EXPECT_EQ(app.languageList.GetCount(), builtIn + 1);
    // Resets and then stores, so that the added language is gone from the registry as well as from
    // memory.
    options.m_pFonts->SetDefaults();
    options.m_pFonts->Store();
}

} // namespace
