/*
 * Checks how accelerator entries turn key codes and flag bits into text and back, and how a table
 * of such entries is numbered, aligned, updated and untranslated. An entry keeps a key piece and a
 * flags piece, each with a source text and a target text; numbers set through SetSourceKey or
 * SetTargetKey arrive there as text and are read back from it. The table tests fill a
 * CAccelResource first, set translations on some entries, and then run one operation that matches
 * entries with those of a second table or respects their Locked state.
 */
#include <gtest/gtest.h>

#include "model/accel.h"
#include "model/update.h"
#include "tests/model/resfakes.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

TEST(AccelText, FlagsAndKeysOverATableOfCases) {
    struct FlagCase {
        WORD flags;
        const char* text;
    };
    // The bits are VIRTKEY 1, NOINVERT 2, SHIFT 4, CONTROL 8 and ALT 0x10, so 0x0D = 1 + 4 + 8.
    // NOINVERT comes last in the text despite its low bit. Without VIRTKEY the text starts with
    // ASCII, and bits above 0x1F are dropped: 0x60 gives plain ASCII and reads back as 0.
    for (FlagCase c : {FlagCase{0x0D, "VIRTKEY, SHIFT, CONTROL"}, FlagCase{0, "ASCII"},
                       FlagCase{0x12, "ASCII, ALT, NOINVERT"},
                       FlagCase{0x1F, "VIRTKEY, SHIFT, CONTROL, ALT, NOINVERT"}, FlagCase{0x60, "ASCII"}}) {
        EXPECT_EQ(c.text, CAccelItem::FlagsText(c.flags)) << c.flags;
        EXPECT_EQ(c.flags & 0x1F, CAccelItem::FlagsFromText(c.text)) << c.text;
    }
    EXPECT_EQ(0x11, CAccelItem::FlagsFromText("VIRTKEY, ALT"));
    EXPECT_EQ(0, CAccelItem::FlagsFromText("ASCII"));
    // Flag names are matched with their case, so a lower-case name sets no bit.
    EXPECT_EQ(0, CAccelItem::FlagsFromText("virtkey"));

    struct KeyCase {
        WORD key;
        bool virtKey;
        const char* text;
    };
    // The same code reads differently with and without VIRTKEY: 0x61 is VK_NUMPAD1 or the letter
    // a. A virtual key without a name, such as 0xBA, comes out as its own byte. Of the control
    // codes, 3 and 26 get the caret form, while 0x1B stays a raw character.
    for (KeyCase c : {KeyCase{0x41, false, "A"}, KeyCase{0x41, true, "A"}, KeyCase{'7', true, "7"},
                      KeyCase{3, false, "^C"}, KeyCase{0x70, true, "VK_F1"}, KeyCase{0x87, true, "VK_F24"},
                      KeyCase{0x61, true, "VK_NUMPAD1"}, KeyCase{0x61, false, "a"},
                      KeyCase{0x2E, true, "VK_DELETE"}, KeyCase{0xFE, true, "VK_OEM_CLEAR"},
                      KeyCase{0xBA, true, "\xBA"}, KeyCase{0x1B, false, "\x1B"}, KeyCase{26, false, "^Z"}})
        EXPECT_EQ(c.text, CAccelItem::KeyText(c.key, c.virtKey)) << c.key << " " << c.virtKey;

    struct TextCase {
        const char* text;
        WORD key;
    };
    // A name beginning with VK_ that is not in the table gives 0, as empty text does. Names are
    // matched with their case, so vk_f1 is no name and gives just its first character.
    for (TextCase c :
         {TextCase{"VK_F1", 0x70}, TextCase{"^C", 3}, TextCase{"", 0}, TextCase{"VK_OEM_1", 0},
          TextCase{"\xE9", 0xE9}, TextCase{"a", 0x61}, TextCase{"VK_RETURN", 0x0D}, TextCase{"vk_f1", 'v'}})
        EXPECT_EQ(c.key, CAccelItem::KeyFromText(c.text)) << c.text;
}

TEST(AccelText, VirtualKeyTable) {
    const CVirtualKeyName* table = CAccelItem::GetVirtualKeyTable();
    int named = 0;
    // Counts over all slots, used or not. Together with the checks on slots 94 and 95 this shows
    // that the 95 named keys stand at the front without gaps and that a null name follows them.
    for (int i = 0; i < CAccelItem::kVirtualKeySlots; ++i)
        named += table[i].name ? 1 : 0;
    EXPECT_EQ(95, named);
    EXPECT_STREQ("VK_LBUTTON", table[0].name);
    EXPECT_EQ(0xFEu, table[94].code);
    EXPECT_EQ(nullptr, table[95].name);
    // Every named key round-trips through its text.
    for (int i = 0; i < 95; ++i) {
        const WORD code = WORD(table[i].code);
        EXPECT_EQ(code, CAccelItem::KeyFromText(CAccelItem::KeyText(code, true))) << table[i].name;
    }
}

namespace {

// Adds an entry as it comes from a compiled resource, with numbers for key and flags. The table
// takes ownership; the returned pointer is only for further calls while the table lives.
CAccelItem* AddBinary(CAccelResource& t, int id, WORD key, WORD flags) {
    auto* e = t.AddEntry(std::make_unique<CAccelItem>(&t, Piece(std::to_string(id))));
    e->SetSourceKey(key, flags);
    return e;
}

} // namespace

TEST(AccelTable, BinaryEntriesTargetsAndFlags) {
    CTestApp app;
    CAccelResource t(0, Piece("IDR_ACCEL"));
    // 0x4F is the letter O, and 0x09 is VIRTKEY 1 plus CONTROL 8.
    CAccelItem* e = AddBinary(t, 100, 0x4F, 0x09);
    EXPECT_EQ("VIRTKEY, CONTROL", e->FlagsPiece.GetText());
    EXPECT_EQ("O", e->KeyPiece.GetText());
    EXPECT_TRUE(e->HasVirtKey(false));
    EXPECT_TRUE(e->HasControl(false));
    EXPECT_FALSE(e->HasShift(false));
    EXPECT_EQ((std::pair<WORD, WORD>{0x4F, 0x09}), e->GetSourceKey());

    // Without a project the target texts are replaced and marked Translated.
    e->SetTargetKey(CAppRun(), 0x70, 0x01);
    EXPECT_EQ("VK_F1", e->KeyPiece.GetTarget().GetText());
    EXPECT_EQ("VIRTKEY", e->FlagsPiece.GetTarget().GetText());
    EXPECT_TRUE(e->IsTranslated());
    EXPECT_EQ((std::pair<WORD, WORD>{0x70, 0x01}), e->GetTargetKey());
    {
        // With a project, the targets are in its target language.
        CFakeProject project(1033, 1036);
        e->SetTargetKey(CAppRun(), 0x41, 0x05);
        EXPECT_EQ(0x40C, e->KeyPiece.GetTarget().GetLanguage());
        EXPECT_EQ("VIRTKEY, SHIFT", e->FlagsPiece.GetTarget().GetText());
    }

    CAccelResource empty(0, Piece("IDR_EMPTY"));
    // With no entries there is nothing to be translated or untranslated, so no flag at all is set.
    empty.UpdateFlags();
    EXPECT_EQ(0u, empty.GetFlags().GetBits());
    EXPECT_EQ(0, empty.GetItemCount());

    AddBinary(t, 101, 0x43, 0x08);
    AddBinary(t, 102, 0x56, 0x08);
    CItemCounters counters;
    counters.accelEntries = 7;
    // Numbering goes on from the counter it is given: three entries get 7, 8 and 9, and the
    // counter is left at 10, the next free number.
    t.NumberItems(counters);
    EXPECT_EQ(7, t.Entries[0]->GetItemNumber());
    EXPECT_EQ(9, t.Entries[2]->GetItemNumber());
    EXPECT_EQ(10, counters.accelEntries);
    // The table collects the states of its entries. The first is translated and the two added
    // later are not, so both flags are set at once.
    t.UpdateFlags();
    EXPECT_TRUE(t.GetFlags().Test(Untranslated));
    EXPECT_TRUE(t.GetFlags().Test(Translated));
    EXPECT_EQ(0, t.GetWordCount(true));
}

TEST(AccelTable, AlignByIdAndReports) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "101";
    CAccelResource t(0, Piece("IDR_ACCEL"));
    AddBinary(t, 100, 'O', 0x09);
    AddBinary(t, 101, 'S', 0x09);
    AddBinary(t, 101, 'S', 0x0D);
    AddBinary(t, 102, 'Q', 0x09);
    CAccelResource fr(0, Piece("IDR_ACCEL"));
    AddBinary(fr, 100, 'U', 0x09);
    AddBinary(fr, 101, 'E', 0x09);
    AddBinary(fr, 103, 'X', 0x09);
    CTestUpdateList list;
    // Only ID 100 is found once on each side and takes over its translation. 101 occurs twice in
    // the source, so neither entry is touched and one message covers both; 102 has no partner. 103
    // exists only in the translation and is passed over without a message.
    t.Align(fr, list, false);
    EXPECT_EQ("U", t.Entries[0]->KeyPiece.GetTarget().GetText());
    EXPECT_FALSE(t.Entries[1]->IsTranslated());
    EXPECT_FALSE(t.Entries[2]->IsTranslated());
    const auto log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("There was more than one accelerator item with ID 101 in either source or target, and so they "
              "could not "
              "be matched. (Accelerators: IDR_ACCEL)",
              log[0]);
    EXPECT_EQ("No accelerator items with ID 102 found in translation. (Accelerators: IDR_ACCEL)", log[1]);
    EXPECT_TRUE(t.IsModified());

    // A Locked entry keeps its translation.
    t.Entries[0]->SetLocked(true);
    CAccelResource fr2(0, Piece("IDR_ACCEL"));
    AddBinary(fr2, 100, 'Z', 0x09);
    app.fakeSettings.values["Translating"] = "001";
    t.Align(fr2, list, false);
    EXPECT_EQ("U", t.Entries[0]->KeyPiece.GetTarget().GetText());
}

TEST(AccelTable, UpdateTakesOverFromEqualEntries) {
    CTestApp app;
    CAccelResource previous(0, Piece("IDR_ACCEL"));
    AddBinary(previous, 100, 'O', 0x09)->SetTargetKey(CAppRun(), 'U', 0x09);
    AddBinary(previous, 101, 'S', 0x09)->SetTargetKey(CAppRun(), 'E', 0x19);
    AddBinary(previous, 102, 'P', 0x09);
    CAccelResource current(0, Piece("IDR_ACCEL"));
    AddBinary(current, 100, 'O', 0x09);
    AddBinary(current, 101, 'S', 0x0D); // changed flags: no take-over
    AddBinary(current, 102, 'P', 0x09);
    CTestUpdate update(nullptr);
    // Entries are taken over only if the source key and flags are equal as well as the ID. ID 101
    // went from 0x09 to 0x0D, which adds SHIFT, and so loses its translation.
    current.UpdateFrom(previous, update);
    EXPECT_EQ("U", current.Entries[0]->KeyPiece.GetTarget().GetText());
    EXPECT_FALSE(current.Entries[1]->IsTranslated());
    EXPECT_FALSE(current.Entries[2]->IsTranslated()) << "an untranslated previous entry gives nothing";
}

TEST(AccelTable, UntranslateLeavesLockedEntriesAlone) {
    CTestApp app;
    CAccelResource t(0, Piece("IDR_ACCEL"));
    AddBinary(t, 100, 'O', 0x09)->SetTargetKey(CAppRun(), 'U', 0x09);
    AddBinary(t, 101, 'S', 0x09)->SetTargetKey(CAppRun(), 'E', 0x09);
    t.Entries[1]->SetLocked(true);
    // Clears the target text as well as the translated state; the locked second entry keeps both.
    t.Untranslate(CAppRun());
    EXPECT_FALSE(t.Entries[0]->IsTranslated());
    EXPECT_EQ("", t.Entries[0]->KeyPiece.GetTarget().GetText());
    EXPECT_TRUE(t.Entries[1]->IsTranslated());
    EXPECT_EQ("E", t.Entries[1]->KeyPiece.GetTarget().GetText());
}

TEST(AccelTable, ScriptEntriesSamenessScoreAndReplacements) {
    CTestApp app;
    // Builds a two-entry table as if read from a script, with texts in place of numbers. Only the
    // file and the second ID vary, so the scores below can be traced to these two.
    auto make = [](const std::string& file, const char* id2) {
        auto t = std::make_unique<CAccelResource>(0, Piece("IDR_ACCEL", file, 1));
        auto* a = t->AddEntry(std::make_unique<CAccelItem>(t.get(), Piece("ID_OPEN", file, 2, 20)));
        a->SetSourcePieces(Piece("O", file, 2, 6), Piece("VIRTKEY, CONTROL", file, 2, 30));
        auto* b = t->AddEntry(std::make_unique<CAccelItem>(t.get(), Piece(id2, file, 3, 20)));
        b->SetSourcePieces(Piece("VK_F1", file, 3, 5), Piece("VIRTKEY", file, 3, 30));
        return t;
    };
    auto a = make("/x/app.rc", "ID_HELP");
    auto b = make("/y/app.rc", "id_help");
    auto c = make("/y/app.rc", "ID_OTHER");
    // The other folder and the ID in lower case still give the higher score, so the ID is compared
    // without regard to case. A different second ID lowers it from 0xF0 to 0xE0.
    EXPECT_EQ(0xF0, a->GetMatchScore(*b, TestFiles()));
    EXPECT_EQ(0xE0, a->GetMatchScore(*c, TestFiles()));
    EXPECT_TRUE(a->IsSameResource(*make("/x/app.rc", "ID_HELP")));
    EXPECT_FALSE(a->IsSameResource(*c));
    EXPECT_EQ(nullptr, a->CreateConditionalCopy());

    a->Entries[0]->SetTargetPieces(CAppRun(), Piece("U"), Piece("VIRTKEY, ALT"));
    EXPECT_TRUE(a->Entries[0]->HasAlt(true));
    CFakeReplacements set;
    a->AddReplacements(set);
    // Only the translated entry gives replacements. The flags text comes before the key text,
    // although SetTargetPieces takes the key first.
    EXPECT_EQ((std::vector<std::string>{"VIRTKEY, ALT", "U"}), set.texts);
}

// A caret key names a control character: a letter of either case gives the code of its capital, and so
// do @ [ \ ] ^ _; anything else is refused (code 0) with a message, and a translation to it is refused.
TEST(AccelText, CaretKeys) {
    struct CaretCase {
        const char* text;
        bool valid;
        WORD key;
    };
    // The code is that of the capital minus 0x40: ^C is 0x43 - 0x40 = 3, ^@ is 0 and ^_ is 31.
    // Characters outside the range from @ to _, apart from lower-case letters, are refused, and so
    // is a caret followed by nothing or by more than one character.
    const CaretCase cases[] = {
        {"^C", true, 3},  {"^c", true, 3},     {"^A", true, 1},   {"^z", true, 26}, {"^@", true, 0},
        {"^[", true, 27}, {"^\\", true, 28},   {"^]", true, 29},  {"^^", true, 30}, {"^_", true, 31},
        {"^1", false, 0}, {"^a1", false, 0},   {"^", false, 0},   {"^ ", false, 0}, {"^{", false, 0},
        {"^`", false, 0}, {"^\xE9", false, 0}, {"^CC", false, 0},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a value that no caret key has, so the valid code 0 of ^@ cannot be mistaken
        // for a variable that was never set.
        WORD code = 0xFFFF;
        EXPECT_EQ(CAccelItem::CaretKeyCode(c.text, code), c.valid);
        if (c.valid) {
            EXPECT_EQ(code, c.key);
        }
        // KeyFromText gives 0 both for a refused text and for ^@, so only CaretKeyCode and
        // CheckKeyText can tell the two apart.
        EXPECT_EQ(CAccelItem::KeyFromText(c.text), c.key);
        std::string message;
        EXPECT_EQ(CAccelItem::CheckKeyText(c.text, &message), c.valid);
        if (!c.valid) {
            EXPECT_NE(message.find(std::string("\"") + c.text + "\" is not valid"), std::string::npos)
                << message;
        }
    }
    // Texts without a caret are no caret keys.
    std::string message;
    EXPECT_TRUE(CAccelItem::CheckKeyText("a", &message));
    EXPECT_TRUE(CAccelItem::CheckKeyText("VK_F1", &message));

    CTestApp app;
    CAccelResource t(0, Piece("IDR_ACCEL"));
    auto* e = t.AddEntry(std::make_unique<CAccelItem>(&t, Piece("ID_COPY")));
    e->SetSourcePieces(Piece("^C"), Piece("ASCII"));
    // Kept for comparison, because a refused translation must leave the previous target text in
    // place.
    const std::string before = e->KeyPiece.GetTarget().GetText();
    EXPECT_FALSE(e->SetTargetPieces(CAppRun(), Piece("^1"), Piece("ASCII")));
    EXPECT_EQ(e->KeyPiece.GetTarget().GetText(), before);
    EXPECT_TRUE(e->SetTargetPieces(CAppRun(), Piece("^x"), Piece("ASCII")));
    // The lower-case x counts as X: 0x58 - 0x40 = 24.
    EXPECT_EQ(e->GetTargetKey().first, 24);
}
