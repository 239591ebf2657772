/*
 * Checks what a leverage memory answers when asked for a text: which stored unit matches, how its
 * translation is fitted to the text asked for, and which sizes it passes on. The tests set a
 * language pair, add units through Fill and then look texts up through LeveragedText. A lookup
 * compares forms without hotkey marker and outer quotes, then repairs both in the result. The
 * memory remembers the unit of the last hit, and LeverageSize depends on it, so a lookup has to
 * come first. Settings are read at the time of the call, which lets a test change them between two
 * lookups.
 */
#include <gtest/gtest.h>

#include "model/wordcount.h"
#include "project/leveragememory.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/textpieces.h"

namespace {

// The Leverage page's defaults: everything but user resources and overwriting.
const char* const kDefaults = "1111110110";

// A memory from English to `target` with the given units (kind, source, target).
struct UnitSpec {
    int kind;
    std::string source, target;
    // -1 means that the unit has no size to pass on.
    int width = -1, height = -1;
};

// Labels the pieces with the memory's own languages, so SetLanguages has to come before it. Units
// go in one by one in the order given, which decides which one wins when two share a form and
// kind.
void Fill(CLeverageMemory& memory, std::initializer_list<UnitSpec> units) {
    for (const UnitSpec& u : units)
        memory.AddUnit(u.kind, TextPiece(u.source, memory.GetSourceLcid()),
                       TextPiece(u.target, memory.GetTargetLcid()), u.width, u.height);
}

// The text Leverage gives, or "(miss)".
std::string LeveragedText(CLeverageMemory& memory, const std::string& text, int kind) {
    // Leverage replaces the text in place, so it works on a local string. After a hit that string
    // must also be labelled with the target language, which is checked here for every test.
    CCodePageString s(text, static_cast<int>(kEnglish));
    if (!memory.Leverage(CAppRun(), s, kind)) return "(miss)";
    EXPECT_EQ(s.GetLanguage(), static_cast<int>(memory.GetTargetLcid()));
    return s.GetText();
}

class LeverageMemoryTest : public ::testing::Test {
protected:
    // Runs before each test, so a digit changed by one test does not carry over into the next.
    void SetUp() override { app.fakeSettings.values["Leverage"] = kDefaults; }
    CTestApp app;
};

} // namespace

TEST_F(LeverageMemoryTest, LeverageRepairsHotkeysAndKeepsQuotes) {
    CLeverageMemory german, japanese;
    // The same units go into both memories, so the differing results come from the target language
    // alone.
    ASSERT_TRUE(german.SetLanguages(kEnglish, kGerman));
    ASSERT_TRUE(japanese.SetLanguages(kEnglish, kJapanese));
    const std::initializer_list<UnitSpec> units = {
        {TextMenuItem, "&File", "&Datei"},    {TextMenuItem, "&Print", "Dr&ucken"},
        {TextMenuItem, "&Open", "Oeffnen"},   {TextMenuItem, "Save &As...", "Speichern unter..."},
        {TextDialogItem, "&Name:", "Name:"},  {TextDialogItem, "&Dots", "..."},
        {TextMenuItem, "Exit", "&Beenden"},   {TextMenuItem, "Save&", "Sichern&"},
        {TextStringTable, "Ready", "Bereit"},
    };
    Fill(german, units);
    Fill(japanese, units);
    // When the translation has no hotkey, German gets the marker in front of the text, while
    // Japanese gets the letter in brackets before the closing punctuation. The letter comes from
    // the text asked for, not from the stored source: "O&pen" finds the unit of "&Open" and gives
    // "Oeffnen (&P)".
    struct Case {
        std::string text;
        int kind;
        std::string german, japanese;
    } cases[] = {
        {"&File", TextMenuItem, "&Datei", "&Datei"}, // the translation's own hotkey
        {"&Print", TextMenuItem, "Dr&ucken", "Dr&ucken"},
        {"P&rint", TextMenuItem, "Dr&ucken", "Dr&ucken"},    // wherever the source had it
        {"&Open", TextMenuItem, "&Oeffnen", "Oeffnen (&O)"}, // none in the translation
        {"&open", TextMenuItem, "(miss)", "(miss)"},         // letter case differs
        {"O&pen", TextMenuItem, "&Oeffnen", "Oeffnen (&P)"},
        {"Save &As...", TextMenuItem, "&Speichern unter...", "Speichern unter (&A)..."},
        {"&Name:", TextDialogItem, "&Name:", "Name (&N):"},
        {"&Dots", TextDialogItem, "&...", " (&D)..."},           // all dots: the marker in front
        {"Exit", TextMenuItem, "Beenden", "Beenden"},            // no source hotkey: none in the result
        {"\"&File\"", TextMenuItem, "\"&Datei\"", "\"&Datei\""}, // quotes kept
        {"\"Ready\"", TextStringTable, "\"Bereit\"", "\"Bereit\""},
        {"Ready ", TextStringTable, "(miss)", "(miss)"}, // trailing space differs
        {"ready", TextStringTable, "(miss)", "(miss)"},
        {"Ready", TextDialogItem, "(miss)", "(miss)"},   // context: another kind
        {"Save&", TextMenuItem, "Sichern&", "Sichern&"}, // a trailing "&" is text
        {"", TextMenuItem, "(miss)", "(miss)"},
        {"&", TextMenuItem, "(miss)", "(miss)"},
        {"&&", TextMenuItem, "(miss)", "(miss)"},
        {"&File", TextUnknown, "(miss)", "(miss)"}, // kind 9 is never leveraged
        {"&File", 10, "(miss)", "(miss)"},
        {"&File", -1, "(miss)", "(miss)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " kind " + std::to_string(c.kind));
        EXPECT_EQ(LeveragedText(german, c.text, c.kind), c.german);
        EXPECT_EQ(LeveragedText(japanese, c.text, c.kind), c.japanese);
    }
}

TEST_F(LeverageMemoryTest, KindsFollowTheLeveragePage) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory, {{TextResource, "Help", "Hilfe"}, {TextDialogCaption, "About", "Info"}});
    EXPECT_EQ(LeveragedText(memory, "Help", TextResource), "(miss)"); // user resources are off by default
    // The seventh digit, 0 in the defaults, switches user resources on.
    app.fakeSettings.values["Leverage"] = "1111111110";
    EXPECT_EQ(LeveragedText(memory, "Help", TextResource), "Hilfe");
    EXPECT_EQ(LeveragedText(memory, "About", TextDialogCaption), "Info");
    // The third digit switches dialogs off. The unit is still stored, but lookups of its kind no
    // longer find it.
    app.fakeSettings.values["Leverage"] = "1101111110"; // dialogs off
    EXPECT_EQ(LeveragedText(memory, "About", TextDialogCaption), "(miss)");
}

TEST_F(LeverageMemoryTest, WordsOfTheLeveragedTextsAreCounted) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory,
         {{TextStringTable, "Open the file", "Datei oeffnen"}, {TextStringTable, "Close", "Schliessen"}});
    EXPECT_EQ(memory.GetUnitsAdded(), 2);
    LeveragedText(memory, "\"Open the file\"", TextStringTable);
    LeveragedText(memory, "Close", TextStringTable);
    LeveragedText(memory, "Not in the memory", TextStringTable);
    // The words counted are those of the English text asked for, with its quotes, not those of the
    // translation. The third lookup misses and adds nothing.
    EXPECT_EQ(memory.GetWordsLeveraged(),
              CountWords("\"Open the file\"", kEnglish) + CountWords("Close", kEnglish));
    memory.ResetCounters();
    EXPECT_EQ(memory.GetWordsLeveraged(), 0);
    EXPECT_EQ(memory.GetUnitsAdded(), 0);
}

TEST_F(LeverageMemoryTest, OnlyTranslatedUnitsWithASourceAreAdded) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // Emptiness is judged after the quotes are removed, so a pair of quotes counts as no text on
    // either side. The last row fails because of its target: "&&" itself is a valid source, as the
    // unit added below shows.
    Fill(memory, {{TextMenuItem, "", "Leer"},
                  {TextMenuItem, "Untranslated", ""},
                  {TextMenuItem, "\"\"", "\"Leer\""},
                  {TextMenuItem, "&&", "\"\""}});
    EXPECT_EQ(memory.GetUnitsAdded(), 0);
    EXPECT_EQ(memory.GetUnits().GetCount(), 0u);
    // The return value does not tell whether the unit was taken; the counter afterwards does.
    EXPECT_FALSE(
        memory.AddUnit(CLeverageUnit(TextMenuItem, TextPiece("&&", kEnglish), TextPiece("&&", kGerman))))
        << "the result is always false";
    EXPECT_EQ(memory.GetUnitsAdded(), 1);
}

TEST_F(LeverageMemoryTest, UnitsAreKeyedByFormAndKind) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // Both sources reduce to the form "Open", so the kind is what keeps the two units apart.
    Fill(memory, {{TextDialogItem, "&Open", "&Oeffnen"}, {TextMenuItem, "&Open", "Auf&machen"}});
    EXPECT_EQ(memory.GetUnits().GetCount(), 2u); // a dialog "Open" does not drop a menu "Open"
    EXPECT_EQ(LeveragedText(memory, "&Open", TextDialogItem), "&Oeffnen");
    EXPECT_EQ(LeveragedText(memory, "&Open", TextMenuItem), "Auf&machen");
    EXPECT_EQ(LeveragedText(memory, "&Open", TextMenuPopup), "(miss)");

    // The same form and kind: the later unit wins and takes the older one's place.
    Fill(memory, {{TextDialogItem, "Open", "O&ffen"}});
    EXPECT_EQ(memory.GetUnits().GetCount(), 2u);
    // The dialog unit is still first in the store after its replacement. Its form is "Offen"
    // because the hotkey marker of "O&ffen" is kept separately.
    EXPECT_EQ(memory.GetUnits().begin()->GetTargetForm().GetText(), "Offen");
    EXPECT_EQ(LeveragedText(memory, "&Open", TextDialogItem), "O&ffen");

    // Context-free: the unit of that form added last, whatever its kind.
    app.fakeSettings.values["Leverage"] = "0111110110";
    // With the first digit 0 the kind is ignored. The dialog unit answers, although it stands
    // first in the store, because its replacement was the latest addition.
    EXPECT_EQ(LeveragedText(memory, "&Open", TextMenuPopup), "O&ffen");
    // Replacing the menu unit makes it the latest in turn, so it now answers even for a dialog
    // item.
    Fill(memory, {{TextMenuItem, "Open", "Auf"}});
    EXPECT_EQ(LeveragedText(memory, "Open", TextDialogItem), "Auf");
}

TEST_F(LeverageMemoryTest, EscapesNormaliseInTheirOwnOrder) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory, {{TextStringTable, "\\x26Escaped", "\\x26Maskiert"},
                  {TextStringTable, "A", "Ah"},
                  {TextStringTable, "C:\\x5Cdir", "D:\\x5Cordner"}});
    // A unit decodes its escapes before it looks for the hotkey; a lookup looks for the hotkey first. So
    // an escaped ampersand is the unit's hotkey but plain text in the lookup, and does not match itself.
    EXPECT_EQ(memory.GetUnits().begin()->GetSourceForm().GetText(), "Escaped");
    // The lookup finds no marker to strip and then decodes to "&Escaped", while the stored form is
    // "Escaped".
    EXPECT_EQ(LeveragedText(memory, "\\x26Escaped", TextStringTable), "(miss)");
    // A plain ampersand is stripped as the hotkey, which leaves "Escaped" and matches. The
    // translation's decoded ampersand comes back as its hotkey.
    EXPECT_EQ(LeveragedText(memory, "&Escaped", TextStringTable), "&Maskiert");
    // The escape decodes to "A", so it matches a unit that was written without any escape.
    EXPECT_EQ(LeveragedText(memory, "\\x41", TextStringTable), "Ah");
    // An escaped backslash stays as written: the leveraged literal means what the translation meant.
    EXPECT_EQ(LeveragedText(memory, "C:\\x5Cdir", TextStringTable), "D:\\x5Cordner");
    // Since the escaped backslash is not decoded, a doubled backslash gives another form, although
    // both spell the same path.
    EXPECT_EQ(LeveragedText(memory, "C:\\\\dir", TextStringTable), "(miss)");
}

TEST_F(LeverageMemoryTest, LeverageSizeOnlyRaises) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory, {{TextDialogItem, "&Wide", "&Breit", 80, 14}, {TextDialogItem, "No size", "Ohne"}});
    // Width and height are passed as text and changed in place.
    std::string width = "50", height = "14";
    EXPECT_FALSE(memory.LeverageSize(CAppRun(), width, height)) << "no unit matched yet";
    ASSERT_EQ(LeveragedText(memory, "&Wide", TextDialogItem), "&Breit");
    // Each dimension is raised on its own to the unit's 80 by 14: from 90 by 10 the width stays 90
    // and the height becomes 14. The call returns true if at least one changed.
    struct Case {
        std::string width, height;
        bool raised;
        std::string newWidth, newHeight;
    } cases[] = {
        {"50", "14", true, "80", "14"},  {"50", "10", true, "80", "14"},    {"90", "10", true, "90", "14"},
        {"80", "14", false, "80", "14"}, {"100", "20", false, "100", "20"},
    };
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + "," + c.height);
        width = c.width;
        height = c.height;
        EXPECT_EQ(memory.LeverageSize(CAppRun(), width, height), c.raised);
        EXPECT_EQ(width, c.newWidth);
        EXPECT_EQ(height, c.newHeight);
        // Adds 1 for every row that expects a raise, three in all, and the memory's counter has to
        // agree. The call made before any match must not have counted.
        raised += c.raised;
    }
    EXPECT_EQ(memory.GetSizesLeveraged(), raised);

    app.fakeSettings.values["Leverage"] = "1011110110"; // coordinates off
    // A width of 1 lies far below the unit's 80, so it would be raised if coordinates, the second
    // digit, were on.
    width = "1";
    EXPECT_FALSE(memory.LeverageSize(CAppRun(), width, height));
    app.fakeSettings.values["Leverage"] = kDefaults;
    // This hit takes the place of the one on "&Wide", so the 80 by 14 of the earlier unit must no
    // longer be used.
    ASSERT_EQ(LeveragedText(memory, "No size", TextDialogItem), "Ohne");
    EXPECT_FALSE(memory.LeverageSize(CAppRun(), width, height)) << "a unit without a size";
    EXPECT_EQ(width, "1");
}

TEST_F(LeverageMemoryTest, LanguagesMustBeValidAndDiffer) {
    CLeverageMemory memory;
    // A refused pair must not be stored in part: both languages still read 0 after the three
    // attempts.
    EXPECT_FALSE(memory.SetLanguages(kEnglish, kEnglish));
    EXPECT_FALSE(memory.SetLanguages(0, kGerman));
    EXPECT_FALSE(memory.SetLanguages(kEnglish, 0x7777));
    EXPECT_EQ(memory.GetSourceLcid(), 0u);
    EXPECT_EQ(memory.GetTargetLcid(), 0u);
    EXPECT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // This memory has no units and was not opened from a file, so the pair can still be replaced.
    EXPECT_TRUE(memory.SetLanguages(kEnglish, kJapanese));
    EXPECT_EQ(memory.GetTargetLcid(), kJapanese);
}

TEST_F(LeverageMemoryTest, UnitsTakeTheMemorysLanguages) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kJapanese));
    // A piece that came in another language: the forms are derived in the memory's languages.
    memory.AddUnit(TextMenuItem, TextPiece("&File", kEnglish), TextPiece("File (&F)", kGerman));
    const CLeverageUnit& unit = *memory.GetUnits().begin();
    EXPECT_TRUE(memory.HasLanguagesOf(unit, false));
    // In Japanese the hotkey is a suffix: the whole " (&F)", with its leading blank, is taken off
    // the form and kept as the marker, and the lookup below puts it back.
    EXPECT_EQ(unit.GetTargetForm().GetText(), "File");
    EXPECT_EQ(unit.GetTargetHotkeyMarker(), " (&F)");
    EXPECT_EQ(LeveragedText(memory, "&File", TextMenuItem), "File (&F)");
}

TEST_F(LeverageMemoryTest, AHitRefersToTheStoredUnit) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory, {{TextDialogItem, "&Wide", "&Breit", 80, 14}});
    ASSERT_EQ(LeveragedText(memory, "&Wide", TextDialogItem), "&Breit");
    ASSERT_NE(memory.GetLastMatchedUnit(), nullptr);
    // Compares addresses: the hit points at the stored unit itself and not at a copy.
    EXPECT_EQ(memory.GetLastMatchedUnit(), &*memory.GetUnits().begin());
    // A later unit in the same place is what the hit now sees.
    Fill(memory, {{TextDialogItem, "&Wide", "&Weit", 120, 20}});
    // No new lookup is made after the replacement, yet the size comes from the new unit, 120 by
    // 20, because it took over the old one's place.
    std::string width = "50", height = "10";
    EXPECT_TRUE(memory.LeverageSize(CAppRun(), width, height));
    EXPECT_EQ(width + "," + height, "120,20");
    // Emptying the memory must also forget the last hit, or the pointer would refer to a unit that
    // is gone.
    memory.RemoveAll();
    EXPECT_EQ(memory.GetLastMatchedUnit(), nullptr);
    EXPECT_FALSE(memory.LeverageSize(CAppRun(), width, height));
    EXPECT_TRUE(memory.GetUnits().IsEmpty());
}

TEST_F(LeverageMemoryTest, EveryUnitStaysFoundWhileTheMemoryGrows) {
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    Fill(memory, {{TextDialogItem, "&Wide", "&Breit", 80, 14}});
    ASSERT_EQ(LeveragedText(memory, "&Wide", TextDialogItem), "&Breit");
    // Kept as an address, to be compared once the store has grown to 10001 units.
    const CLeverageUnit* first = memory.GetLastMatchedUnit();
    // Enough forms to outgrow the room of the first units many times over, each in two kinds.
    constexpr int kForms = 5000;
    for (int i = 0; i < kForms; ++i) {
        const std::string n = std::to_string(i);
        Fill(memory,
             {{TextStringTable, "Text " + n, "Satz " + n}, {TextMenuItem, "Text " + n, "Eintrag " + n}});
    }
    EXPECT_EQ(memory.GetUnits().GetCount(), 2u * kForms + 1);
    EXPECT_EQ(&*memory.GetUnits().begin(), first) << "a unit stays where it was while others are added";
    int found = 0;
    for (int i = 0; i < kForms; ++i) {
        const std::string n = std::to_string(i);
        // Adds 1 when both kinds of a form give their own translation. Counting leads to a single
        // check at the end instead of thousands of messages when something breaks.
        found += LeveragedText(memory, "Text " + n, TextStringTable) == "Satz " + n &&
                 LeveragedText(memory, "Text " + n, TextMenuItem) == "Eintrag " + n;
    }
    EXPECT_EQ(found, kForms);
    // "Text 5000" is one past the last form added, which shows that the lookup does not simply
    // find something for every text.
    EXPECT_EQ(LeveragedText(memory, "Text " + std::to_string(kForms), TextStringTable), "(miss)");
    EXPECT_EQ(LeveragedText(memory, "&Wide", TextDialogItem), "&Breit");
}

TEST_F(LeverageMemoryTest, AUnitFilledAgainReadsAsOneBuiltAfresh) {
    // One unit filled with each row in turn: nothing of an earlier row may stay (hotkey, marker,
    // target, language, file, size), whatever the lengths of the texts.
    const struct {
        int kind;
        const char *source, *target;
        LCID sourceLanguage, targetLanguage;
        const char* file;
    } rows[] = {
        {TextMenuItem, "\"&Save everything there is to save\"", "\"Alles &speichern\"", kEnglish, kGerman,
         "/s/a.rc"},
        {TextMenuItem, "Save", "", kEnglish, kGerman, ""},
        {TextDialogItem, "\"File(&F)\"", "\"Datei (&D)\"", kJapanese, kJapanese, "/s/b.rc"},
        {TextStringTable, "\"Quoted \\x41\\x5C\"", "Zitiert", kEnglish, kGerman, ""},
        {TextMenuPopup, "&&Both", "\"\"", kEnglish, kGerman, "/s/a.rc"},
        {TextVersionInfo, "A", "B", kGerman, kEnglish, ""},
    };
    // The size set here is not part of any row, so the first Fill already has something to clear.
    CLeverageUnit reused;
    reused.SetControlSize(10, 20);
    // The rows alternate long and short texts on purpose: the second has a shorter source, no
    // target and no file, so whatever the first left behind would appear in the dump.
    for (const auto& row : rows) {
        const CTextPiece source = TextPiece(row.source, row.sourceLanguage, row.file);
        const CTextPiece target = TextPiece(row.target, row.targetLanguage, row.file);
        reused.Fill(row.kind, source, target);
        EXPECT_EQ(reused.Dump(TestFiles()), CLeverageUnit(row.kind, source, target).Dump(TestFiles()))
            << row.source;
    }
}
