#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/dialogresource.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "project/leveragememory.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/textpieces.h"

namespace {

const char* const kScript = "#define IDD_MAIN 100\r\n"
                            "#define IDC_NAME 1001\r\n"
                            "IDD_MAIN DIALOG 0, 0, 200, 100\r\n"
                            "CAPTION \"Settings\"\r\n"
                            "FONT 8, \"MS Sans Serif\"\r\n"
                            "BEGIN\r\n"
                            "    LTEXT \"&Name:\", IDC_NAME, 7, 7, 60, 8\r\n"
                            "    PUSHBUTTON \"OK\", 1, 7, 30, 50, 14\r\n"
                            "END\r\n"
                            "STRINGTABLE\r\n"
                            "BEGIN\r\n"
                            "    1, \"Ready\"\r\n"
                            "END\r\n";

} // namespace

TEST(LeverageStoreTest, TheStorePassLeveragesTextsAndSizesAndFillsAMemoryBack) {
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111110110";
    CTempDir dir;
    WriteFileBytes(dir.File("app.rc"), kScript);
    CResourceStore store(kEnglish, true);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("app.rc")));
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);

    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    memory.AddUnit(TextDialogItem, TextPiece("&Name:", kEnglish), TextPiece("Name:", kGerman), 90, 8);
    memory.AddUnit(TextDialogCaption, TextPiece("Settings", kEnglish), TextPiece("Einstellungen", kGerman));
    memory.AddUnit(TextStringTable, TextPiece("Ready", kEnglish), TextPiece("Bereit", kGerman));
    store.Leverage(CAppRun(), memory, kEnglish);

    auto* dialog = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    const CDialogItem& name = *dialog->GetItem(0);
    EXPECT_EQ(name.GetText().GetTarget().GetText(), "\"&Name:\"");
    EXPECT_EQ(name.GetText().GetTarget().GetLanguage(), static_cast<int>(kGerman));
    EXPECT_TRUE(name.GetText().IsLeveraged());
    ASSERT_TRUE(name.GetCoordinates().HasTranslated());
    EXPECT_EQ(name.GetCoordinates().GetTranslated().GetWidth().GetText(), "90");
    EXPECT_EQ(name.GetCoordinates().GetTranslated().GetHeight().GetText(), "8");
    EXPECT_FALSE(dialog->GetItem(1)->GetText().IsTranslated());
    auto* entry = static_cast<CStringTableString*>(store.GetResources(TypeStringTable).front());
    EXPECT_EQ(entry->GetText().GetTarget().GetText(), "\"Bereit\"");
    EXPECT_EQ(memory.GetSizesLeveraged(), 1);
    EXPECT_EQ(memory.GetWordsLeveraged(), 3);

    // The leveraged store fills a memory with the same units, sizes included.
    CLeverageMemory again;
    ASSERT_TRUE(again.SetLanguages(kEnglish, kGerman));
    store.BuildLeverageMemory(CAppRun(), again);
    EXPECT_EQ(again.GetUnitsAdded(), 3);
    std::vector<std::string> before, after;
    for (const CLeverageUnit& u : memory.GetUnits())
        before.push_back(u.GetTag() + ":" + u.GetSourceForm().GetText());
    for (const CLeverageUnit& u : again.GetUnits())
        after.push_back(u.GetTag() + ":" + u.GetSourceForm().GetText());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    for (const CLeverageUnit& u : again.GetUnits()) {
        if (u.GetKind() != TextDialogItem) continue;
        EXPECT_EQ(u.GetControlWidth(), 90);
        EXPECT_EQ(u.GetControlHeight(), 8);
        EXPECT_EQ(u.GetTargetHotkeyPosition(), 0);
    }
}
