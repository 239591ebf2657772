/*
 * Exercises string-table and #define entries together with what they share with other resources:
 * keys, match scores, flags and display names. An entry is built from an id piece and a text
 * piece, then given a target directly, from a memory, from an earlier entry or by
 * pseudo-translation, and finally counted, numbered, checked or stored. Fakes for the memory,
 * settings, checker and replacements record what an entry asks of them, and the tests read those
 * records as well as the entry. Where a CTestApp is used, it is declared first, so it exists
 * before the entries are made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/stringtable.h"
#include "model/update.h"
#include "platform/core/archive.h"
#include "resfakes.h"
#include "tests/support/fakes.h"
#include "textfakes.h"

namespace {

// --- resource base ---

TEST(ResourceObject, NewResourceDefaults) {
    CStringTableString s(0, Piece("IDS_A"), Piece("Text"));
    EXPECT_EQ(s.GetTypeCode(), TypeStringTable);
    EXPECT_EQ(s.GetFlags().GetBits(), DWORD(Untranslated));
    EXPECT_EQ(s.GetFileId(), -1);
    EXPECT_EQ(s.GetNumber(), -1);
    EXPECT_EQ(s.GetCachedWordCount(), 0);
    EXPECT_FALSE(s.IsModified());
    EXPECT_TRUE(s.IsFromScript());
    CDialogResource d(0, Piece("IDD_A"));
    // The dialog's key has 0 in its second field, while the key of its control below, which has
    // not been numbered, has -1 there.
    EXPECT_EQ(d.GetKey(), CResourceKey(-1, 0, TypeDialog));
    // An item of an unnumbered resource.
    CDialogItem* item = d.AddItem(Piece("LTEXT"), Piece("IDC_A"));
    EXPECT_EQ(item->GetKey(), CResourceKey(-1, -1, TypeDialog));
}

TEST(ResourceObject, MatchScoreAndSameResource) {
    CStringTableString a(0, Piece("IDS_A", "C:\\one\\app.rc", 3), Piece("x"));
    CStringTableString same(0, Piece("ids_a", "/two/APP.RC", 9), Piece("y"));
    CDialogResource dialog(0, Piece("IDS_A", "/two/App.rc", 4));
    EXPECT_EQ(a.GetMatchScore(a, TestFiles()), 0xF0);
    // Directory, line and letter case make no difference: "C:\\one\\app.rc" and "/two/APP.RC"
    // match by file name alone, and ids_a matches IDS_A, so the score equals that of the entry
    // with itself.
    EXPECT_EQ(a.GetMatchScore(same, TestFiles()), 0xF0);
    // Only the type differs, which costs 0x80: 0xF0 - 0x80 = 0x70.
    EXPECT_EQ(a.GetMatchScore(dialog, TestFiles()), 0x70);
    CStringTableString other(0, Piece("IDS_B", "/two/other.rc", 4), Piece("y"));
    // Same type, but another identifier and file name: 0xF0 - 0x60 = 0x90. The 0xB0 in the #define
    // test below, where only the identifier differs, shows that 0x40 of this is the identifier and
    // 0x20 the file.
    EXPECT_EQ(a.GetMatchScore(other, TestFiles()), 0x90);
    // Identifiers differing only in case name the same resource, unless the entries' texts stand
    // elsewhere.
    CStringTableString x1(0, Piece("IDS_A"), Piece("t", "/f/s.rc", 5));
    // x2 has its text on the same line as x1, x3 one line further down. That line alone makes x3
    // another resource, although its identifier equals that of x1 exactly.
    CStringTableString x2(0, Piece("ids_A"), Piece("t", "/f/s.rc", 5));
    CStringTableString x3(0, Piece("IDS_A"), Piece("t", "/f/s.rc", 6));
    EXPECT_TRUE(x1.IsSameResource(x2));
    EXPECT_FALSE(x1.IsSameResource(x3));
}

TEST(ResourceObject, TypeNamesAndDisplayName) {
    // The codes are written as numbers, so renumbering the kinds fails here. Codes outside 0 to 10
    // give an empty name.
    const std::vector<std::pair<int, std::string>> names = {{0, "Menus"},
                                                            {1, "Dialogs"},
                                                            {2, "String Table"},
                                                            {3, "User Resources"},
                                                            {4, "Version"},
                                                            {5, "Hash Defined Text"},
                                                            {6, "Dialog Initialization"},
                                                            {7, "Bitmaps"},
                                                            {8, "Cursors"},
                                                            {9, "Icons"},
                                                            {10, "Accelerators"},
                                                            {11, ""},
                                                            {-1, ""},
                                                            {42, ""}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(GetResourceTypeName(code), name) << code;
    CTextPiece id = Piece("101");
    id.SetSymbol("IDD_ABOUT");
    CDialogResource d(0, id);
    // The symbol takes precedence over the piece's own text, "101", in the id and so in the
    // display name.
    EXPECT_EQ(d.GetIdText(), "IDD_ABOUT");
    EXPECT_EQ(d.GetDisplayName(), "Dialogs: IDD_ABOUT");
}

// --- string-table entries ---

TEST(StringTable, FormatParams) {
    // A doubled percent sign is a literal one and is skipped as a pair. In "%%%d" the pair leaves
    // "%d", a parameter; in "%%d" it leaves a plain "d". A percent sign at the very end starts
    // nothing.
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"Value %d", true},   {"Name %s.", true}, {"100%% sure %%", false},
                 {"ends in %", false}, {"%%d", false},     {"none", false},
                 {"%%%d", true}};
    for (const Case& c : cases) {
        CStringTableString s(0, Piece("IDS"), Piece(c.text));
        EXPECT_EQ(s.HasFormatParams(), c.expected) << c.text;
    }
    // A translated entry is judged by its translation only.
    CStringTableString s(0, Piece("IDS"), Piece("Count %d"));
    s.GetText().SetTarget(CAppRun(), Piece("Anzahl"));
    EXPECT_FALSE(s.HasFormatParams());
}

TEST(StringTable, HotkeyLooksAtTheSourceTextOnly) {
    CStringTableString plain(0, Piece("IDS"), Piece("Open"));
    plain.GetText().SetTarget(CAppRun(), Piece("&Ouvrir"));
    EXPECT_FALSE(plain.HasHotkey());
    // The symbol holds no ampersand, but the text does: the hotkey is looked for in the text even
    // when a symbol is set.
    CTextPiece symbol = Piece("&Save");
    symbol.SetSymbol("IDS_SAVE_TEXT");
    CStringTableString withSymbol(0, Piece("IDS"), symbol);
    EXPECT_TRUE(withSymbol.HasHotkey());
}

TEST(StringTable, KeyCarriesFileAndConditionalBit) {
    CStringTableString plain(0, Piece("IDS"), Piece("a"));
    CStringTableString conditional(1, Piece("IDS"), Piece("a"));
    for (CStringTableString* s : {&plain, &conditional}) {
        s->SetFileId(3);
        s->SetNumber(12);
    }
    // The first key field is twice the file id plus the conditional bit: 3 * 2 + 0 = 6 here and 3
    // * 2 + 1 = 7 below. Entries that differ only in that bit therefore keep distinct keys.
    EXPECT_EQ(plain.GetKey(), CResourceKey(6, 12, TypeStringTable));
    EXPECT_EQ(conditional.GetKey(), CResourceKey(7, 12, TypeStringTable));
    EXPECT_EQ(plain.GetItemCount(), 0);
}

TEST(StringTable, AlignRespectsOverwriteSwitch) {
    CTestApp app;
    CStringTableString s(0, Piece("IDS"), Piece("Open"));
    CStringTableString t(0, Piece("IDS"), Piece("Ouvrir"));
    s.GetText().SetTarget(CAppRun(), Piece("Offen"));
    s.SetModified(true);
    CTestUpdateList counts;
    s.Align(t, counts, false);
    // Without the setting, an existing translation stays and the count does not move, so a refused
    // text is not reported as taken over.
    EXPECT_EQ(s.GetText().GetTarget().GetText(), "Offen");
    EXPECT_EQ(counts.takenOverCount, 0);
    // The two values used here differ in the last digit only: with "001" Align replaces an
    // existing translation, with "000" it does not.
    app.fakeSettings.values["Translating"] = "001";
    s.Align(t, counts, false);
    EXPECT_EQ(s.GetText().GetTarget().GetText(), "Ouvrir");
    EXPECT_EQ(counts.takenOverCount, 1);
    // An untranslated entry takes the text whatever the switch.
    app.fakeSettings.values["Translating"] = "000";
    CStringTableString u(0, Piece("IDS"), Piece("Close"));
    CStringTableString ut(0, Piece("IDS"), Piece("Fermer"));
    u.Align(ut, counts, false);
    EXPECT_EQ(u.GetText().GetTarget().GetText(), "Fermer");
    EXPECT_TRUE(u.IsModified());
}

TEST(StringTable, HooksUseTheStringTextUnit) {
    CTestApp app;
    CFakeProject project(0x409, 0x40C);
    CFakeMemory memory;
    memory.units["Open"] = "Ouvrir";
    CStringTableString s(0, Piece("IDS"), Piece("Open"));
    EXPECT_TRUE(s.Leverage(CAppRun(), memory));
    // Exactly one lookup, made with the string-table text kind; AddToMemory below has to store
    // under the same kind.
    EXPECT_EQ(memory.lookups, std::vector<int>({TextStringTable}));
    EXPECT_EQ(s.GetText().GetTarget().GetText(), "Ouvrir");
    EXPECT_TRUE(s.GetText().TestFlags(Translated | Leveraged));
    s.AddToMemory(memory);
    ASSERT_EQ(memory.added.size(), 1u);
    EXPECT_EQ(memory.added[0].kind, TextStringTable);

    // Update: the previous version's translation is taken over.
    CStringTableString previous(0, Piece("IDS"), Piece("Close"));
    previous.GetText().SetTarget(CAppRun(), Piece("Fermer"));
    CStringTableString now(0, Piece("IDS"), Piece("Close"));
    // The memory is filled only for "Open", so "Fermer" can come from nowhere but the previous
    // entry.
    CTestUpdate update(&memory);
    now.UpdateFrom(previous, update);
    EXPECT_EQ(now.GetText().GetTarget().GetText(), "Fermer");
    EXPECT_EQ(update.updateList.takenOverCount, 1);

    CFakePseudo pseudo;
    CStringTableString p(0, Piece("IDS"), Piece("Help", "/p/app.rc", 4));
    p.PseudoTranslate(pseudo);
    EXPECT_EQ(p.GetText().GetTarget().GetText(), "[Help]");
    CFakeReplacements set;
    p.AddReplacements(set);
    ASSERT_EQ(set.texts.size(), 1u);
    // The replacement set receives the translation, not the source text "Help".
    EXPECT_EQ(set.texts[0], "[Help]");
    p.Untranslate(CAppRun());
    EXPECT_TRUE(p.GetText().TestFlags(0));
}

TEST(StringTable, QualityCheckCallsTheChecker) {
    CTestApp app;
    CStringTableString s(0, Piece("IDS_X"), Piece("Hello"));
    CFakeChecker checker;
    s.QualityCheck(checker);
    EXPECT_EQ(checker.Kinds(), std::vector<std::string>({"text", "variables"}));
    // The suffix is built from the type name and the entry's identifier, so a message can be
    // traced to its entry.
    EXPECT_EQ(checker.calls[0].suffix, " (String Table: IDS_X)");
    // Kinds() lists the calls since the last clear; without this the second check would show five
    // calls instead of three.
    checker.calls.clear();
    checker.stringMaxLength = true;
    s.QualityCheck(checker);
    EXPECT_EQ(checker.Kinds(), std::vector<std::string>({"text", "variables", "length"}));
    // No maximum was set for this entry, and the checker is handed -1 as the limit.
    EXPECT_EQ(checker.calls[2].limit, -1);
}

// A word count of the project (an update's report) leaves each entry's source words for the counts after
// it (the workspace's, of every word and of the words left to translate), which then read the same as a
// fresh count: an entry in a translation state counts only among all words, a Locked one not in the
// report.
TEST(StringTable, AReportsWordCountLeavesTheSourcesWordsForTheCountsAfterIt) {
    CTestApp app;
    struct Case {
        const char* name;
        std::function<void(CStringTableString&)> state;
        // all counts the source words whatever the state, left only those still to translate. For
        // the three-word source a translated entry gives 3 and 0, and so does a locked one, which
        // the report leaves out.
        int reported; // source words the report adds
        int all, left;
    };
    const std::vector<Case> cases{
        {"untranslated", [](CStringTableString&) {}, 3, 3, 3},
        {"translated",
         [](CStringTableString& s) { s.GetText().SetTarget(CAppRun(), Piece("drei neue Worte")); }, 3, 3, 0},
        {"locked", [](CStringTableString& s) { s.SetLocked(true); }, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTableString s(0, Piece("IDS"), Piece("three new words"));
        c.state(s);
        // Locking marks an entry as modified; clearing the mark lets all cases enter the count
        // unmodified.
        s.SetModified(false);
        CWordCountMap map(TestFiles());
        s.CountWords(map);
        // An entry the report leaves out may add nothing to the map, and begin() of an empty map
        // must not be dereferenced.
        EXPECT_EQ(map.empty() ? 0 : map.begin()->second.sourceWords, c.reported);
        // The second round would show a count that used up or altered the words kept for the next
        // one.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(s.GetWordCount(true), c.all);
            EXPECT_EQ(s.GetWordCount(false), c.left);
        }
        // A second report takes the words kept and adds the same.
        CWordCountMap again(TestFiles());
        s.CountWords(again);
        EXPECT_EQ(again.empty() ? 0 : again.begin()->second.sourceWords, c.reported);
        // The words left follow the entry's state as it is now.
        s.GetText().SetTarget(CAppRun(), Piece("zwei Worte"));
        // Still the three words of the source, not the two of the new translation.
        EXPECT_EQ(s.GetWordCount(true), 3);
        EXPECT_EQ(s.GetWordCount(false), 0);
    }
}

TEST(StringTable, FlagsWordCountAndNumbering) {
    CTestApp app;
    CStringTableString s(0, Piece("IDS"), Piece("two words"));
    CItemCounters counters;
    // Numbering also fills the cached word count, which is 0 in a new entry and 2 here for "two
    // words".
    s.NumberItems(counters);
    EXPECT_EQ(s.GetCachedWordCount(), 2);
    EXPECT_EQ(s.GetFlags().GetBits(), DWORD(Untranslated));
    s.SetLocked(true);
    EXPECT_TRUE(s.IsModified());
    s.NumberItems(counters);
    // Locked stands alone: it replaces Untranslated instead of being added to it.
    EXPECT_EQ(s.GetFlags().GetBits(), DWORD(Locked));
    EXPECT_EQ(s.GetWordCount(true), 2);
    EXPECT_TRUE(s.IsModified()); // numbering leaves Modified alone
    // Conditional copy: full copy of the text, Locked kept.
    auto copy = s.CreateConditionalCopy();
    // The cast checks that the copy is of the concrete class, not just the base. entry points into
    // the object that copy owns.
    auto* entry = dynamic_cast<CStringTableString*>(copy.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText().GetText(), "two words");
    EXPECT_TRUE(entry->GetText().IsLocked());
}

TEST(StringTable, TheBinaryRecordKeepsItsStoredDoubleWord) {
    CTestApp app;
    CStringTableString s(0, Piece("IDS_A"), Piece("Text"));
    s.binaryRecord = {7, 3, 12};
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        // The stored body as the project file has always held it: the position is a double word.
        auto byHand = [&](DWORD index) {
            // Builds the expected bytes field by field: base body, block id, block word, index,
            // then the text. The casts to DWORD and WORD choose the operator and with it the
            // stored form, so they matter as much as the order.
            CArchive ar;
            ar.SetCompactNumbers(compact);
            s.CResourceObject::WriteBody(ar);
            ar << DWORD(7) << WORD(3) << index;
            s.GetText().WriteBody(ar);
            return ar.GetBuffer();
        };
        CArchive written;
        written.SetCompactNumbers(compact);
        s.WriteBody(written);
        EXPECT_EQ(written.GetBuffer(), byHand(12));
        // A position beyond a half word (a damaged file) stays past 15: the entry is still left out.
        for (DWORD stored : {DWORD(12), DWORD(0x12345)}) {
            SCOPED_TRACE(stored);
            CArchive ar(byHand(stored));
            // The reader has to be set to the same number form as the writer, as the setting is
            // made on each archive separately.
            ar.SetCompactNumbers(compact);
            CStringTableString back(0, Piece(""), Piece(""));
            back.ReadBody(ar);
            // Nothing may be left over: a field read too short would shift all that follows it.
            EXPECT_EQ(ar.GetRemaining(), 0u);
            EXPECT_EQ(back.binaryRecord.blockId, 7u);
            EXPECT_EQ(back.binaryRecord.blockWord, 3u);
            // 0x12345 does not fit 16 bits and is held at 0xFFFF. Cutting off the upper bits
            // instead could turn a stored 0x10003 into 3, a position that is not past 15.
            EXPECT_EQ(back.binaryRecord.index, stored > 0xFFFF ? 0xFFFFu : stored);
            EXPECT_EQ(back.GetText().GetText(), "Text");
        }
    }
}

// --- #define entries ---

TEST(HashDefine, StateBreaksTiesInMatching) {
    CHashDefineResource a(0, Piece("IDS_NAME", "/x/app.rc", 1), Piece("\"Name\""));
    CHashDefineResource b(0, Piece("IDS_NAME", "/y/app.rc", 2), Piece("\"Name\""));
    a.SetState(1);
    b.SetState(1);
    // With both states at 1 the full score 0xF0 gains one point, enough to prefer this entry over
    // one that is otherwise equal; with states 1 and 0 it gains none.
    EXPECT_EQ(a.GetMatchScore(b, TestFiles()), 0xF1);
    b.SetState(0);
    EXPECT_EQ(a.GetMatchScore(b, TestFiles()), 0xF0);
    CHashDefineResource c(0, Piece("IDS_OTHER", "/y/app.rc", 2), Piece("\"Name\""));
    c.SetState(1);
    // The identifier differs, so the score is 0xF0 - 0x40 = 0xB0, or 176. The states are both 1
    // again, yet the point is not added.
    EXPECT_EQ(a.GetMatchScore(c, TestFiles()), 0xB0); // below 192: no bonus
}

TEST(HashDefine, ConditionalCopyAndTextUnit) {
    CTestApp app;
    CHashDefineResource a(1, Piece("IDS_NAME"), Piece("Name"));
    a.SetState(1);
    a.SetLocked(true);
    auto copy = a.CreateConditionalCopy();
    auto* entry = dynamic_cast<CHashDefineResource*>(copy.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTypeCode(), TypeHashDefine);
    // The state is not copied, while the conditional bit and the lock are.
    EXPECT_EQ(entry->GetState(), 0);
    EXPECT_EQ(entry->GetConditional(), 1);
    EXPECT_TRUE(entry->GetText().IsLocked());

    CFakeProject project(0x409, 0x40C);
    CFakeMemory memory;
    memory.units["Name"] = "Nom";
    CHashDefineResource b(0, Piece("IDS_NAME"), Piece("Name"));
    b.Leverage(CAppRun(), memory);
    b.AddToMemory(memory);
    CHashDefineResource previous(0, Piece("IDS_NAME"), Piece("Other"));
    CHashDefineResource now(0, Piece("IDS_NAME"), Piece("Name"));
    CTestUpdate update(&memory);
    now.UpdateFrom(previous, update); // not the same source: leveraged instead
    // One lookup comes from b.Leverage and one from now.UpdateFrom, both with the #define text
    // kind rather than the string-table one.
    EXPECT_EQ(memory.lookups, std::vector<int>({TextHashDefine, TextHashDefine}));
    ASSERT_EQ(memory.added.size(), 1u);
    EXPECT_EQ(memory.added[0].kind, TextHashDefine);
    EXPECT_EQ(b.GetKey().KeyType, TypeHashDefine);
}

} // namespace
