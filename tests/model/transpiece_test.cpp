#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "model/translationjournal.h"
#include "model/transpiece.h"
#include "model/update.h"
#include "platform/core/archive.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

namespace {

CTransPiece TransPiece(const std::string& source, int language = 1033,
                       const std::string& file = "/src/pieces.rc") {
    CTextPiece p(language);
    p.SetText(source);
    p.SetPosition(3, 3, 5, 5 + static_cast<unsigned>(source.size()));
    p.SetFileKey(GetFileKey(file));
    return CTransPiece(p);
}

CTextPiece Text(const std::string& text, int language = 1031) {
    CTextPiece p(language);
    p.SetText(text);
    return p;
}

std::vector<BYTE> StoredBody(const CTransPiece& piece) {
    CArchive out;
    piece.WriteBody(out);
    return out.GetBuffer();
}

// The piece a stored body reads back as; every byte of the body is read.
CTransPiece ReadBack(const std::vector<BYTE>& bytes) {
    CArchive in(bytes);
    CTransPiece read;
    read.ReadBody(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    return read;
}

} // namespace

TEST(TransPiece, SetTargetDecidesSourceEqualsTargetByComparing) {
    CTestApp app;
    app.userName = "Dana";
    CTransPiece p = TransPiece("Open");
    EXPECT_EQ(p.GetFlags().GetBits(), 0u);
    EXPECT_EQ(p.GetTime(), 0);
    p.SetTarget(CAppRun(), Text("Open"));
    EXPECT_EQ(p.GetFlags().GetBits(), 0x03u);
    EXPECT_EQ(p.GetTranslator(), "Dana");
    EXPECT_NE(p.GetTime(), 0);
    p.SetTarget(CAppRun(), Text("Öffnen"));
    EXPECT_EQ(p.GetFlags().GetBits(), 0x01u);
    EXPECT_EQ(p.GetTarget().GetText(), "Öffnen");
    EXPECT_EQ(p.GetTarget().GetLanguage(), 1031);
    // Other flags are kept.
    p.SetFinalized(true);
    p.SetTarget(CAppRun(), Text("Open"));
    EXPECT_EQ(p.GetFlags().GetBits(), 0x07u);
    p.SetTranslated(false);
    EXPECT_EQ(p.GetFlags().GetBits(), 0x06u);
}

TEST(TransPiece, LockedPiecesAreLeftAlone) {
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111111111";
    app.fakeSettings.values["PseudoTranslating"] = "11111111";
    CFakeProject project(1033, 1031);
    CFakeMemory memory;
    memory.units["Open"] = "Öffnen";
    memory.newWidth = "99";
    CFakePseudo pseudo;

    CTransPiece p = TransPiece("Open");
    p.SetTarget(CAppRun(), Text("Auf"));
    p.SetLocked(true);
    const DWORD flags = p.GetFlags().GetBits();
    const std::time_t stamp = p.GetTime();

    CTestUpdateList list;
    p.AlignTarget(Text("Neu"), list);
    EXPECT_EQ(list.takenOverCount, 0);
    EXPECT_TRUE(p.Leverage(CAppRun(), memory, TextDialogItem));
    CTransPiece previous = TransPiece("Open");
    previous.SetTarget(CAppRun(), Text("Alt"));
    CTestUpdate update(&memory);
    EXPECT_FALSE(p.TakeOverFrom(previous, update, TextDialogItem, true));
    p.PseudoTranslate(pseudo);
    CWordCountMap counts(TestFiles());
    p.CountWords(counts);
    p.Untranslate();
    p.SetSourceEqualsTarget(CAppRun());

    EXPECT_EQ(p.GetFlags().GetBits(), flags);
    EXPECT_EQ(p.GetTarget().GetText(), "Auf");
    EXPECT_EQ(p.GetTime(), stamp);
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(memory.lookups.empty());
    EXPECT_TRUE(pseudo.seenLines.empty());
    EXPECT_EQ(update.updateList.takenOverCount, 0);
}

TEST(TransPiece, LeverageRules) {
    CTestApp app;
    CFakeMemory memory;
    memory.units["Open"] = "Öffnen";
    memory.units["OK"] = "OK";

    CTransPiece finalized = TransPiece("Open");
    finalized.SetFinalized(true);
    EXPECT_FALSE(finalized.Leverage(CAppRun(), memory, TextMenuItem));
    EXPECT_EQ(finalized.GetFlags().GetBits(), 0x04u);
    EXPECT_TRUE(finalized.GetTarget().IsEmpty());

    CTransPiece symbol = TransPiece("Open");
    symbol.SetSymbol("IDS_OPEN");
    EXPECT_TRUE(symbol.Leverage(CAppRun(), memory, TextMenuItem));
    EXPECT_EQ(symbol.GetFlags().GetBits(), 0u);

    CTransPiece unknown = TransPiece("Close");
    EXPECT_FALSE(unknown.Leverage(CAppRun(), memory, TextMenuItem));
    EXPECT_EQ(unknown.GetFlags().GetBits(), 0u);

    CTransPiece translated = TransPiece("Open");
    translated.SetTarget(CAppRun(), Text("Auf"));
    const std::time_t stamp = translated.GetTime();
    const std::string who = translated.GetTranslator();
    app.fakeSettings.values["Leverage"] = "1111110110"; // overwrite off
    EXPECT_FALSE(translated.Leverage(CAppRun(), memory, TextMenuItem));
    EXPECT_EQ(translated.GetTarget().GetText(), "Auf");
    app.fakeSettings.values["Leverage"] = "1111110111"; // overwrite on
    EXPECT_TRUE(translated.Leverage(CAppRun(), memory, TextMenuItem));
    EXPECT_EQ(translated.GetFlags().GetBits(), 0x11u);
    EXPECT_EQ(translated.GetTarget().GetText(), "Öffnen");
    EXPECT_EQ(translated.GetTarget().GetLanguage(), 1031);
    EXPECT_EQ(translated.GetTarget().GetStartLine(), 0u);
    EXPECT_EQ(translated.GetTime(), stamp);
    EXPECT_EQ(translated.GetTranslator(), who);
    EXPECT_EQ(memory.lookups.back(), TextMenuItem);

    CTransPiece same = TransPiece("OK");
    EXPECT_TRUE(same.Leverage(CAppRun(), memory, TextDialogItem));
    EXPECT_EQ(same.GetFlags().GetBits(), 0x13u);
    app.fakeSettings.values["Leverage"] = "1111110112"; // only the value 1 switches on
    CTransPiece again = TransPiece("Open");
    again.SetTarget(CAppRun(), Text("Auf"));
    EXPECT_FALSE(again.Leverage(CAppRun(), memory, TextMenuItem));
}

TEST(TransPiece, TakeOverFromThePreviousVersion) {
    CTestApp app;
    CFakeMemory memory;
    memory.units["Save"] = "Speichern";
    CTestUpdate update(&memory);

    CTransPiece previous = TransPiece("Open", 1033, "/old/Menu.rc");
    previous.SetTarget(CAppRun(), Text("Öffnen"));
    previous.SetFinalized(true);
    CTransPiece current = TransPiece("Open", 1033, "/new/Menu.rc");
    EXPECT_TRUE(current.TakeOverFrom(previous, update, TextMenuItem, false));
    EXPECT_EQ(current.GetTarget().GetText(), "Öffnen");
    EXPECT_EQ(current.GetFlags().GetBits(), 0x05u);
    EXPECT_EQ(update.updateList.takenOverCount, 1);
    update.CountCarried();
    ASSERT_EQ(update.wordCounts.count("/NEW/MENU.RC"), 1u);
    EXPECT_EQ(update.wordCounts.at("/NEW/MENU.RC").fileName, "/new/Menu.rc");
    EXPECT_EQ(update.wordCounts.at("/NEW/MENU.RC").sourceWords, 1);
    // A translated piece keeps its translation.
    EXPECT_FALSE(current.TakeOverFrom(previous, update, TextMenuItem, true));

    // Same source, previous not translated: leverage when asked.
    CTransPiece oldSave = TransPiece("Save");
    CTransPiece newSave = TransPiece("Save");
    EXPECT_FALSE(newSave.TakeOverFrom(oldSave, update, TextMenuItem, false));
    EXPECT_TRUE(newSave.GetTarget().IsEmpty());
    EXPECT_TRUE(newSave.TakeOverFrom(oldSave, update, TextMenuItem, true));
    EXPECT_EQ(newSave.GetTarget().GetText(), "Speichern");
    EXPECT_EQ(newSave.GetFlags().GetBits(), 0x11u);
}

TEST(TransPiece, UntranslateAndWordCounts) {
    CTestApp app;
    CTransPiece p = TransPiece("Open the file");
    p.SetTarget(CAppRun(), Text("Datei öffnen"));
    p.SetFinalized(true);
    p.SetLeveraged(true);
    EXPECT_EQ(p.GetFlags().GetBits(), 0x15u);
    EXPECT_EQ(p.GetWordCount(false), 0);
    EXPECT_EQ(p.GetWordCount(true), 3);
    p.Untranslate();
    EXPECT_EQ(p.GetFlags().GetBits(), 0u);
    EXPECT_TRUE(p.GetTarget().IsEmpty());
    EXPECT_EQ(p.GetWordCount(false), 3);

    CTransPiece symbol = TransPiece("Open");
    symbol.SetSymbol("IDS_OPEN");
    EXPECT_EQ(symbol.GetWordCount(true), 0);

    // Changed words: an untranslated piece whose target differs and has words.
    CTransPiece changed = TransPiece("Open the file");
    EXPECT_EQ(changed.GetChangedWordCount(), 0); // empty target
    changed.GetTarget().SetText("Datei");
    EXPECT_EQ(changed.GetChangedWordCount(), 3);
    changed.SetTarget(CAppRun(), Text("Datei"));
    EXPECT_EQ(changed.GetChangedWordCount(), 0); // translated pieces count 0

    CWordCountMap map(TestFiles());
    CTransPiece a = TransPiece("one two", 1033, "/count/A.rc");
    a.SetTarget(CAppRun(), Text("eins zwei drei"));
    a.CountWords(map);
    CTransPiece b = TransPiece("three", 1033, "/count/a.RC");
    b.CountWords(map); // empty target: differs, but has no words
    ASSERT_EQ(map.size(), 1u);
    const CWordCountUnit& unit = map.begin()->second;
    EXPECT_EQ(unit.sourceWords, 3);
    EXPECT_EQ(unit.targetWords, 3);
    EXPECT_EQ(unit.translatedSourceWords, 2);
}

// The statistics count a source and a target kept in the page of their script by their characters.
TEST(TransPiece, WordCountsOfTextsKeptInTheirScriptsPage) {
    CTestApp app;
    const std::string openFile = "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6"; // UTF-8 "打开文件"
    CTransPiece p = TransPiece(openFile, 1033, "/count/cjk.rc");
    p.SetTextPage(65001);
    CTextPiece target = Text(openFile + "\xE5\x90\x97"); // and one more character
    target.SetTextPage(65001);
    p.GetTarget() = target;
    EXPECT_EQ(p.GetWordCount(true), 4);
    EXPECT_EQ(p.GetChangedWordCount(), 4);
    CWordCountMap map(TestFiles());
    p.CountWords(map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.sourceWords, 4);
    EXPECT_EQ(map.begin()->second.targetWords, 5);
}

// A leverage memory and a glossary hold texts in the pages of their languages: a text kept in the page
// of its script is neither looked up (its UTF-8 bytes "数据" read in 1252 are the unit "æ•°æ®") nor
// stored, and neither is a translation kept so.
TEST(TransPiece, TextsKeptInTheirScriptsPageStayOutOfMemories) {
    CTestApp app;
    const std::string data = "\xE6\x95\xB0\xE6\x8D\xAE"; // UTF-8 "数据", in 1252 "æ•°æ®"
    CFakeMemory memory;
    memory.units[data] = "Daten";
    CTransPiece kept = TransPiece(data);
    kept.SetTextPage(65001);
    EXPECT_FALSE(kept.Leverage(CAppRun(), memory, TextStringTable));
    EXPECT_TRUE(kept.GetTarget().IsEmpty());
    CTransPiece latin = TransPiece(data); // the same bytes, a text of the language's page
    EXPECT_TRUE(latin.Leverage(CAppRun(), memory, TextStringTable));

    for (const bool glossary : {false, true}) {
        SCOPED_TRACE(glossary ? "glossary" : "memory");
        CFakeMemory collected;
        collected.glossary = glossary;
        CTransPiece source = TransPiece(data);
        source.SetTextPage(65001);
        source.SetTarget(CAppRun(), Text("Daten"));
        source.AddToMemory(collected, TextStringTable);
        CTransPiece target = TransPiece("Data");
        CTextPiece keptTarget = Text(data);
        keptTarget.SetTextPage(65001);
        target.SetTarget(CAppRun(), keptTarget);
        target.AddToMemory(collected, TextStringTable);
        EXPECT_TRUE(collected.added.empty());
    }
}

TEST(TransPiece, MemoryCollectionPseudoTranslationAndReplacement) {
    CTestApp app;
    CFakeProject project(1033, 1036);
    CFakeMemory memory;
    CFakeMemory glossary;
    glossary.glossary = true;

    CTransPiece untranslated = TransPiece("Help");
    untranslated.AddToMemory(memory, TextMenuItem);
    untranslated.AddToMemory(glossary, TextMenuItem);
    EXPECT_TRUE(memory.added.empty());
    ASSERT_EQ(glossary.added.size(), 1u);
    EXPECT_EQ(glossary.added[0].kind, TextMenuItem);
    CTransPiece empty = TransPiece("");
    empty.AddToMemory(glossary, TextMenuItem);
    EXPECT_EQ(glossary.added.size(), 1u);
    untranslated.SetTarget(CAppRun(), Text("Aide"));
    untranslated.AddToMemory(memory, TextStringTable);
    ASSERT_EQ(memory.added.size(), 1u);
    EXPECT_EQ(memory.added[0].target, "Aide");

    CFakePseudo pseudo;
    CTransPiece p = TransPiece("Edit", 1033, "/src/Pseudo.rc");
    p.PseudoTranslate(pseudo);
    EXPECT_EQ(p.GetTarget().GetText(), "[Edit]");
    EXPECT_EQ(p.GetTarget().GetLanguage(), 1036);
    EXPECT_EQ(p.GetTarget().GetFileKey(), 0u);
    EXPECT_EQ(pseudo.currentFileNumber, 7);
    EXPECT_EQ(pseudo.names.back(), "/src/Pseudo.rc");
    EXPECT_EQ(pseudo.seenLines.back(), 3);
    // Translated and the overwrite switch off: nothing.
    p.PseudoTranslate(pseudo);
    EXPECT_EQ(p.GetTarget().GetText(), "[Edit]");
    app.fakeSettings.values["PseudoTranslating"] = "11111111";
    p.PseudoTranslate(pseudo);
    EXPECT_EQ(p.GetTarget().GetText(), "[Edit]"); // from the source again

    CFakeReplacements set;
    CTransPiece notTranslated = TransPiece("Cut");
    EXPECT_FALSE(notTranslated.AddReplacement(set));
    EXPECT_TRUE(p.AddReplacement(set));
    ASSERT_EQ(set.texts.size(), 1u);
    EXPECT_EQ(set.texts[0], "[Edit]");
    CTransPiece loose(Text("Cut", 1033));
    loose.SetTarget(CAppRun(), Text("Couper"));
    EXPECT_FALSE(loose.AddReplacement(set));

    CTransPiece same = TransPiece("Copy");
    same.SetSourceEqualsTarget(CAppRun());
    EXPECT_EQ(same.GetFlags().GetBits(), 0x03u);
    EXPECT_EQ(same.GetTarget().GetLanguage(), 1036);
    EXPECT_TRUE(same.GetTarget().IsSamePosition(same.GetSource()));
}

TEST(TransPiece, SourceEqualsTargetNeedsAnOpenProject) {
    CTestApp app;
    CTransPiece p = TransPiece("Copy");
    p.SetSourceEqualsTarget(CAppRun());
    EXPECT_EQ(p.GetFlags().GetBits(), 0u);
}

TEST(TransPiece, CopyingKeepsWhatEachFormPromises) {
    CTestApp app;
    int holder = 0;
    CTransPiece a = TransPiece("Open");
    a.SetOwner(&holder);
    a.SetExtraText("extra");
    a.SetTarget(CAppRun(), Text("Auf"));
    CTransPiece b = a;
    EXPECT_EQ(b.GetOwner(), &holder);
    EXPECT_EQ(b.GetTranslator(), "Tester");
    CTransPiece c = TransPiece("Other");
    c.CopyTranslation(a);
    EXPECT_EQ(c.GetText(), "Open");
    EXPECT_EQ(c.GetTarget().GetText(), "Auf");
    EXPECT_EQ(c.GetExtraText(), "extra");
    EXPECT_EQ(c.GetFlags().GetBits(), 0x01u);
    EXPECT_EQ(c.GetOwner(), nullptr);
    EXPECT_EQ(c.GetTranslator(), "");
    EXPECT_EQ(c.GetTime(), 0);
    EXPECT_STREQ(CTransPiece::CreateObject()->GetClassName(), "CTransPiece");
}

// An untranslated piece keeps no target of its own: copies and assignments between translated and
// untranslated pieces must still read exactly as whole-value copies would.
TEST(TransPiece, TranslatedAndUntranslatedPiecesCopyIntoEachOther) {
    CTestApp app;
    CTransPiece translated = TransPiece("Open");
    translated.SetExtraText("extra");
    translated.SetTarget(CAppRun(), Text("Auf"));
    const CTransPiece untranslated = TransPiece("Close");
    EXPECT_EQ(untranslated.GetTarget().GetText(), "");
    EXPECT_EQ(untranslated.GetTarget().GetLanguage(), 0);

    CTransPiece a = translated;
    const CTextPiece& targetOfA = a.GetTarget();
    a = untranslated; // the target a handed out stays valid and now reads empty
    EXPECT_EQ(targetOfA.GetText(), "");
    EXPECT_EQ(targetOfA.GetLanguage(), 0);
    EXPECT_EQ(a.GetExtraText(), "");
    EXPECT_EQ(a.GetTranslator(), "");
    EXPECT_EQ(a.GetTime(), 0);
    a = translated;
    EXPECT_EQ(targetOfA.GetText(), "Auf");
    EXPECT_EQ(a.GetExtraText(), "extra");
    EXPECT_NE(a.GetTime(), 0);

    CTransPiece b = translated;
    b.CopyTranslation(untranslated);
    EXPECT_EQ(b.GetText(), "Close");
    EXPECT_EQ(b.GetTarget().GetText(), "");
    EXPECT_EQ(b.GetExtraText(), "");
    EXPECT_EQ(b.GetFlags().GetBits(), 0u);
    EXPECT_EQ(b.GetTranslator(), "Tester"); // translator and time are not part of the translation copied

    // Untranslate empties the target's text but keeps its language, as before.
    CTransPiece c = translated;
    c.Untranslate();
    EXPECT_EQ(c.GetTarget().GetText(), "");
    EXPECT_EQ(c.GetTarget().GetLanguage(), 1031);
    EXPECT_EQ(translated.GetTarget().GetText(), "Auf"); // copies share nothing
}

// The target and the notes share one record held apart, yet each is stored as present or absent on
// its own: a piece with either, both or neither reads back with the same bytes and values.
TEST(TransPiece, TargetAndNotesAreStoredEachOnItsOwn) {
    CTestApp app;
    struct Case {
        const char* name;
        bool target;
        bool notes;
    } cases[] = {
        {"neither", false, false}, {"target", true, false}, {"notes", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransPiece piece = TransPiece("Open");
        if (c.target) piece.GetTarget() = Text("Auf");
        if (c.notes) piece.SetExtraText("extra");
        const std::vector<BYTE> bytes = StoredBody(piece);
        const CTransPiece read = ReadBack(bytes);
        EXPECT_EQ(std::as_const(read).GetTarget().GetText(), c.target ? "Auf" : ""); // reading makes none
        EXPECT_EQ(read.GetExtraText(), c.notes ? "extra" : "");
        EXPECT_EQ(StoredBody(read), bytes);
        // A piece without either half stores as short as an untranslated one.
        if (!c.target && !c.notes) {
            CArchive plain;
            TransPiece("Open").WriteBody(plain);
            EXPECT_EQ(plain.GetBuffer(), bytes);
        }
    }
}

// A translation's time is kept in a word in place from 1970 to 2106 and apart otherwise; every time a
// body may hold reads back as it was, copied, stored and read again, also beside an extra text.
TEST(TransPiece, EveryTimeOfATranslationComesBackAsItWas) {
    const std::time_t times[] = {0,
                                 1,
                                 1767225600, // 2026
                                 std::time_t(UINT32_MAX) - 1,
                                 std::time_t(UINT32_MAX),
                                 std::time_t(UINT32_MAX) + 1,
                                 std::time_t(1) << 40,
                                 -1,
                                 std::time_t(INT64_MIN),
                                 std::time_t(INT64_MAX)};
    for (const bool extra : {false, true}) {
        for (const std::time_t t : times) {
            SCOPED_TRACE(std::to_string(t) + (extra ? " with an extra text" : ""));
            CTransPiece piece = TransPiece("Open");
            piece.SetTarget(Text("Auf"), "ann");
            if (extra) piece.SetExtraText("note");
            piece.SetTime(t);
            EXPECT_EQ(piece.GetTime(), t);
            const CTransPiece copy = piece;
            EXPECT_EQ(copy.GetTime(), t);
            const std::vector<BYTE> bytes = StoredBody(piece);
            CTransPiece read = ReadBack(bytes);
            EXPECT_EQ(read.GetTime(), t);
            EXPECT_EQ(read.GetTranslator(), "ann");
            EXPECT_EQ(read.GetExtraText(), extra ? "note" : "");
            EXPECT_EQ(StoredBody(read), bytes);
            // A time kept apart gives way to one that fits, and the extra text stays.
            read.SetTime(5);
            EXPECT_EQ(read.GetTime(), 5);
            EXPECT_EQ(read.GetExtraText(), extra ? "note" : "");
        }
    }
}

// A pass saves what it may have to put back: the saved translation is handed on without a copy (a
// journal of a big project holds hundreds of thousands), and the pieces a journal put back keep their
// texts after the journal, and the memory of its copies, are gone.
TEST(TransPiece, ASavedTranslationIsHandedOnWholeAndPutBack) {
    CTransPiece piece = TransPiece("\"Open the selected file\"");
    piece.SetTarget(Text("\"Die gewaehlte Datei oeffnen\""), "ann");
    CTransPiece::CSavedTranslation saved = piece.SaveTranslation();
    const char* bytes = saved.translation.Target().GetText().data();
    const CTransPiece::CSavedTranslation handedOn = std::move(saved);
    EXPECT_EQ(handedOn.translation.Target().GetText().data(), bytes);

    CTransPiece untranslated = TransPiece("\"Close every window now\"");
    {
        CTranslationJournal journal;
        journal.Note(piece);
        journal.Note(untranslated);
        piece.SetTarget(Text("\"Eine ganz andere, lange Uebersetzung\""), "bob");
        untranslated.SetTarget(Text("\"Alle Fenster jetzt schliessen\""), "bob");
        journal.Restore();
    }
    EXPECT_EQ(piece.GetTarget().GetText(), "\"Die gewaehlte Datei oeffnen\"");
    EXPECT_EQ(piece.GetTranslator(), "ann");
    EXPECT_TRUE(piece.IsTranslated());
    EXPECT_EQ(std::as_const(untranslated).GetTarget().GetText(), "");
    EXPECT_FALSE(untranslated.IsTranslated());
    piece.RestoreTranslation(handedOn);
    EXPECT_EQ(piece.GetTarget().GetText(), "\"Die gewaehlte Datei oeffnen\"");
}

// A journal leaves its saved translations to its arena when it goes, except those that hold a text of
// their own on the heap (an extra text, a long translator's name): those are ended whether the journal
// put them back or was dropped, so that nothing of them is left behind.
TEST(TransPiece, AJournalEndsEverySavedTranslationThatHoldsMemoryOfItsOwn) {
    // The second translator's name is too long for the process's table of names: the piece holds it.
    for (const std::string& translator :
         {std::string("a translator with a long name"), std::string(300, 't')})
        for (const bool restore : {false, true})
            for (const bool extra : {false, true}) {
                CTransPiece piece = TransPiece("\"Open the selected file\"");
                piece.SetTarget(Text("\"Die gewaehlte Datei oeffnen\""), translator);
                if (extra) piece.SetExtraText(std::string(64, 'x'));
                {
                    CTranslationJournal journal;
                    journal.Note(piece);
                    journal.Note(piece); // a second note of the same piece: the first one wins
                    piece.SetTarget(Text("\"Eine ganz andere, lange Uebersetzung\""), "bob");
                    piece.SetExtraText("");
                    if (restore) journal.Restore();
                }
                EXPECT_EQ(piece.GetTarget().GetText(), restore ? "\"Die gewaehlte Datei oeffnen\""
                                                               : "\"Eine ganz andere, lange Uebersetzung\"")
                    << restore << extra;
                EXPECT_EQ(piece.GetExtraText(), restore && extra ? std::string(64, 'x') : "")
                    << restore << extra;
                EXPECT_EQ(piece.GetTranslator(), restore ? translator : "bob") << restore << extra;
            }
}

// A piece's work for a command reads that command's context: its user stamps the target, and its
// Leverage settings decide whether a translation is overwritten, whatever the installed application has.
TEST(TransPiece, TargetsAndLeverageFollowTheCommandsContext) {
    CTestApp installed;
    installed.fakeSettings.values["Leverage"] = "1111110110"; // overwrite off
    CFakeSettings settings;
    settings.values["Leverage"] = "1111110111"; // overwrite on
    CAppContext other;
    other.userName = "Ana";
    other.settings = &settings;
    const CRunContext command(RunServicesOf(other));
    const CAppRun application;
    CFakeMemory memory;
    memory.units["Open"] = "Offen";
    struct Case {
        const char* name;
        const CRunContext& run;
        const char* translator;
        bool overwritten;
    };
    for (const Case& c : {Case{"the command's", command, "Ana", true},
                          Case{"the installed application's", application, "Tester", false}}) {
        CTransPiece p = TransPiece("Open");
        p.SetTarget(c.run, Text("Auf"));
        EXPECT_EQ(p.GetTranslator(), c.translator) << c.name;
        EXPECT_EQ(p.Leverage(c.run, memory, TextMenuItem), c.overwritten) << c.name;
        EXPECT_EQ(p.GetTarget().GetText(), c.overwritten ? "Offen" : "Auf") << c.name;
    }
}
