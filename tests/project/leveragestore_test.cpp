/*
 * Runs the store's leverage pass over parsed scripts in both directions: texts and control sizes
 * go from a memory into the store, and units are collected from the store into a memory. The first
 * test uses a small memory filled by hand and checks exact results. The second leverages a larger
 * script, then collects its units twice, once straight into a CLeverageMemory and once through
 * CFreshUnits, and expects both memories to hold the same. In both tests the script has to be
 * parsed before Leverage runs, and Leverage has to run before the fill, since the fill reads the
 * translations it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// Parses `script`, written as app.rc in `dir`, into `store`.
bool ParseScript(CResourceStore& store, const CTempDir& dir, const char* script) {
    // The bytes are written as given, so the script's own line ends reach the parser. The store
    // receives the parsed resources and stays with the caller.
    WriteFileBytes(dir.File("app.rc"), script);
    return CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("app.rc"));
}

} // namespace

TEST(LeverageStoreTest, TheStorePassLeveragesTextsAndSizesAndFillsAMemoryBack) {
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111110110";
    CTempDir dir;
    CResourceStore store(kEnglish, true);
    ASSERT_TRUE(ParseScript(store, dir, kScript));
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);

    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // The target has no "&" while the source has one, so the "&Name:" expected below shows that
    // the pass puts the source's marker back. The size 90 by 8 differs from the script's 60 by 8
    // in the width alone.
    memory.AddUnit(TextDialogItem, TextPiece("&Name:", kEnglish), TextPiece("Name:", kGerman), 90, 8);
    memory.AddUnit(TextDialogCaption, TextPiece("Settings", kEnglish), TextPiece("Einstellungen", kGerman));
    memory.AddUnit(TextStringTable, TextPiece("Ready", kEnglish), TextPiece("Bereit", kGerman));
    store.Leverage(CAppRun(), memory, kEnglish);

    auto* dialog = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    // Items keep the order of the script: item 0 is the LTEXT and item 1 the OK button.
    const CDialogItem& name = *dialog->GetItem(0);
    // The memory was given bare text, but texts in the store carry the quotes of the script, so
    // the leveraged target has to come back quoted too.
    EXPECT_EQ(name.GetText().GetTarget().GetText(), "\"&Name:\"");
    EXPECT_EQ(name.GetText().GetTarget().GetLanguage(), static_cast<int>(kGerman));
    EXPECT_TRUE(name.GetText().IsLeveraged());
    // Asserted because the translated coordinates are read on the next lines.
    ASSERT_TRUE(name.GetCoordinates().HasTranslated());
    EXPECT_EQ(name.GetCoordinates().GetTranslated().GetWidth().GetText(), "90");
    EXPECT_EQ(name.GetCoordinates().GetTranslated().GetHeight().GetText(), "8");
    // No unit was added for "OK", so the button has to stay untranslated and gives no unit to the
    // second memory either.
    EXPECT_FALSE(dialog->GetItem(1)->GetText().IsTranslated());
    auto* entry = static_cast<CStringTableString*>(store.GetResources(TypeStringTable).front());
    EXPECT_EQ(entry->GetText().GetTarget().GetText(), "\"Bereit\"");
    EXPECT_EQ(memory.GetSizesLeveraged(), 1);
    // "Name:", "Settings" and "Ready" count one word each; the unmatched "OK" adds nothing.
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
    // The memory was filled with the item before the caption, and the store need not hand out its
    // units in that order. Sorting makes the comparison one of tags and source forms alone.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    for (const CLeverageUnit& u : again.GetUnits()) {
        if (u.GetKind() != TextDialogItem) continue;
        EXPECT_EQ(u.GetControlWidth(), 90);
        EXPECT_EQ(u.GetControlHeight(), 8);
        // The first memory's target had no marker. The store now holds "&Name:", so the collected
        // unit records a marker at byte 0 of the target.
        EXPECT_EQ(u.GetTargetHotkeyPosition(), 0);
    }
}

namespace {

// Every kind that gives units, with sources repeated within a kind and across kinds, hotkey markers,
// escapes and texts too long to be kept in place.
const char* const kMixedScript =
    "IDD_MAIN DIALOG 0, 0, 200, 100\r\n"
    "CAPTION \"Settings\"\r\n"
    "FONT 8, \"MS Sans Serif\"\r\n"
    "BEGIN\r\n"
    "    LTEXT \"&Name:\", 1001, 7, 7, 60, 8\r\n"
    "    PUSHBUTTON \"OK\", 1, 7, 30, 50, 14\r\n"
    "    PUSHBUTTON \"&Open\", 2, 7, 50, 50, 14\r\n"
    "    LTEXT \"Path \\x41\\x5C and more text than fits in place\", 1002, 7, 70, 120, 8\r\n"
    "    LTEXT \"&Name:\", 1003, 7, 80, 70, 9\r\n"
    "END\r\n"
    "IDD_MORE DIALOG 0, 0, 100, 50\r\n"
    "CAPTION \"Open\"\r\n"
    "BEGIN\r\n"
    "    PUSHBUTTON \"OK\", 1, 7, 30, 44, 12\r\n"
    "END\r\n"
    "1 MENU\r\n"
    "BEGIN\r\n"
    "    POPUP \"&File\"\r\n"
    "    BEGIN\r\n"
    "        MENUITEM \"&Open\", 10\r\n"
    "        MENUITEM \"Open\", 11\r\n"
    "        MENUITEM \"E&xit the program at once\\tAlt+F4\", 12\r\n"
    "    END\r\n"
    "END\r\n"
    "STRINGTABLE\r\n"
    "BEGIN\r\n"
    "    1, \"Ready\"\r\n"
    "    2, \"Open\"\r\n"
    "    3, \"Ready\"\r\n"
    "    4, \"A long text that does not fit in place at all\"\r\n"
    "    5, \"A long text that does not fit in place, &with a hotkey\"\r\n"
    "    6, \"Ready\"\r\n"
    "    7, \"A long text that does not fit in place at all\"\r\n"
    "    8, \"OK\"\r\n"
    "END\r\n"
    "1 VERSIONINFO\r\n"
    "FILEVERSION 1,0,0,0\r\n"
    "BEGIN\r\n"
    "    BLOCK \"StringFileInfo\"\r\n"
    "    BEGIN\r\n"
    "        BLOCK \"040904b0\"\r\n"
    "        BEGIN\r\n"
    "            VALUE \"FileDescription\", \"Ready\"\r\n"
    "            VALUE \"ProductName\", \"A long text that does not fit in place at all\"\r\n"
    "        END\r\n"
    "    END\r\n"
    "END\r\n";

// Translates the texts in turn four ways: a word put before the text, the hotkey marker dropped and a
// long tail added, no translation, a marker put first; every other control is made wider.
class CRotatingTranslator : public ILeverageMemory {
public:
    // Texts from the store arrive in quotes, and the changes have to land inside them. With a
    // leading quote `at` is 1: "OK" in quotes becomes "Neu OK" in quotes. Without one it is 0, and
    // the same arithmetic works on the bare text.
    bool Leverage(const CRunContext&, CCodePageString& text, int) override {
        std::string target = text.GetText();
        const std::size_t at = target.empty() || target.front() != '"' ? 0 : 1;
        // The counter moves on with each call, also when no translation is given. Repeated sources
        // can therefore get different targets, which gives the fill units that compete for the
        // same source.
        switch (m_turn++ % 4) {
        case 0:
            target.insert(at, "Neu ");
            break;
        case 1:
            // Erasing comes first, so size() below is that of the shortened text. For a quoted
            // text, size() - 1 is the position just before the closing quote.
            std::erase(target, '&');
            target.insert(target.size() - at, " und ein langer Rest dazu");
            break;
        case 2:
            return false;
        default:
            // A marker already in the text stays: "&Open" becomes "&Z&Open".
            target.insert(at, "&Z");
            break;
        }
        text = CCodePageString(target, static_cast<int>(kGerman));
        return true;
    }
    bool LeverageSize(const CRunContext&, std::string& width, std::string&) override {
        // Counted apart from the texts: the first, third and fifth calls set the width, the others
        // leave it alone. The height is not touched in either case.
        if (m_sizeTurn++ % 2 != 0) return false;
        width = "150";
        return true;
    }
    LCID GetTargetLcid() const override { return kGerman; }
    // This class only translates; units offered to it are dropped.
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}

private:
    int m_turn = 0;
    int m_sizeTurn = 0;
};

// Builds every unit afresh, as a unit of its own, and hands it to the memory.
class CFreshUnits : public ILeverageMemory {
public:
    // Keeps a reference only, so the memory has to outlive this object.
    explicit CFreshUnits(CLeverageMemory& memory) : m_memory(memory) {}
    bool Leverage(const CRunContext&, CCodePageString&, int) override { return false; }
    bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
    // Passes on the language of the wrapped memory, so a fill sees the same target language
    // through either route.
    LCID GetTargetLcid() const override { return m_memory.GetTargetLcid(); }
    void AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int width,
                 int height) override {
        // A new local unit has nothing left over from the call before. If the memory's own AddUnit
        // kept an old target, marker or size, its contents would differ from those built here.
        CLeverageUnit unit(kind, source, target);
        unit.SetControlSize(width, height);
        m_memory.AddUnit(unit);
    }

private:
    CLeverageMemory& m_memory;
};

// Every member of every unit in order, then the unit a lookup of any kind finds for each form.
std::vector<std::string> Contents(const CLeverageMemory& memory) {
    std::vector<std::string> lines;
    for (const CLeverageUnit& u : memory.GetUnits())
        lines.push_back(u.Dump(TestFiles()));
    for (const CLeverageUnit& u : memory.GetUnits()) {
        // Units that share a source form get the same lookup line, so this also records which of
        // them the memory finds, not just that both are held.
        const CLeverageUnit* latest = memory.GetUnits().Lookup(u.GetSourceForm().GetText().view(), 0, true);
        lines.push_back("latest of " + u.GetSourceForm().GetText() + ": " +
                        (latest ? latest->Dump(TestFiles()) : "none"));
    }
    return lines;
}

} // namespace

TEST(LeverageStoreTest, AFillBuildingEachUnitInOnePlaceGivesTheUnitsBuiltAfresh) {
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111111111";
    CTempDir dir;
    CResourceStore store(kEnglish, true);
    ASSERT_TRUE(ParseScript(store, dir, kMixedScript));
    CRotatingTranslator translator;
    store.Leverage(CAppRun(), translator, kEnglish);

    auto fill = [&](ILeverageMemory& memory) {
        // The flag stays false for the whole call, so the fill is expected to run to its end and
        // return true.
        const std::atomic<bool> stop{false};
        EXPECT_TRUE(store.FillLeverageMemory(memory, stop));
    };
    CLeverageMemory filled, fresh;
    // Both memories need the same language pair, or the two fills would not be comparable.
    ASSERT_TRUE(filled.SetLanguages(kEnglish, kGerman));
    ASSERT_TRUE(fresh.SetLanguages(kEnglish, kGerman));
    fill(filled);
    CFreshUnits afresh(fresh);
    fill(afresh);
    // Units added one after another in one place, texts of every length after each other, with and
    // without target, hotkey or size; and a unit of other languages, which the memory moves.
    const struct {
        int kind;
        // An empty target stands for a unit without translation.
        const char *source, *target;
        LCID targetLanguage;
        // -1 means no size, and the height is then -1 as well; otherwise the height is 10, so the
        // "Speichern" row gives 40 by 10.
        int width;
    } rows[] = {
        {TextMenuItem, "&Save everything there is to save", "Alles &speichern, was es gibt", kGerman, -1},
        {TextMenuItem, "Save", "", kGerman, -1},
        {TextDialogItem, "Save", "Speichern", kGerman, 40},
        {TextStringTable, "\"Quoted \\x41\"", "\"Zitiert \\x41\"", kGerman, -1},
        {TextStringTable, "Ready", "Junbi", kJapanese, -1},
        {TextMenuItem, "&Save everything there is to save", "Speichern", kGerman, -1},
    };
    // Both memories get a row before the next one is added, so they see the same sequence. The
    // last row repeats the kind and source of the first with a target that has no marker.
    for (const auto& row : rows)
        for (ILeverageMemory* memory :
             {static_cast<ILeverageMemory*>(&filled), static_cast<ILeverageMemory*>(&afresh)})
            memory->AddUnit(row.kind, TextPiece(row.source, kEnglish),
                            TextPiece(row.target, row.targetLanguage), row.width, row.width < 0 ? -1 : 10);

    EXPECT_EQ(filled.GetUnitsAdded(), fresh.GetUnitsAdded());
    // Guards the comparison itself: if as many units were held as were added, replacing a unit
    // would not have been exercised.
    EXPECT_LT(fresh.GetUnits().GetCount(), static_cast<std::size_t>(fresh.GetUnitsAdded()))
        << "no unit replaced another";
    // Not sorted, unlike in the first test: the order of the units has to agree too.
    EXPECT_EQ(Contents(filled), Contents(fresh));
}
