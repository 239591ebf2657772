/*
 * Feeds dialog-initialization entries to the model as the script grammar would and checks the
 * text, stored length, translation and log messages that result. A helper opens an entry with
 * AddEntry, passes its data words one by one and closes it with EndEntry; the last test makes the
 * later calls without AddEntry and expects them to do nothing. Data words decode to a source text
 * plus a terminating zero byte, and setting a translation runs the other way, giving new data
 * words and a new length. The later tests build on this to move translations between resources by
 * Align, which pairs two language versions, and UpdateFrom, which takes over from a previous
 * version.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/dlginit.h"
#include "model/update.h"
#include "tests/model/resfakes.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

namespace {

// Splits at white space and drops one trailing comma, so "0x6e6f, 0x0065" gives 0x6e6f and 0x0065.
// A quoted word must hold no spaces, or it would be split too.
std::vector<std::string> Tokens(const std::string& words) {
    std::vector<std::string> out;
    std::istringstream in(words);
    std::string t;
    while (in >> t) {
        if (!t.empty() && t.back() == ',') t.pop_back();
        out.push_back(t);
    }
    return out;
}

// One script entry as the grammar hands it over: the head, the data words, the end of the entry.
CDlgInitString* AddScriptEntry(CDlgInitResource& r, const std::string& id, const std::string& words,
                               unsigned line, const std::string& file = "dlg.rc", int language = 0x409) {
    // There must be at least one word: EndEntry is called only inside the loop, so an empty list
    // would leave the entry open.
    auto tokens = Tokens(words);
    CDlgInitString* e =
        r.AddEntry(Piece(id, file, line, 5, language), Piece("0", file, line, 25, language), TestFiles());
    unsigned column = 5;
    for (std::size_t i = 0; i < tokens.size(); ++i, column += 8) {
        CTextPiece p = Piece(tokens[i], file, line + 1, column, language);
        const bool last = i + 1 == tokens.size();
        // A quoted word holds only the terminator, so it closes the entry without passing through
        // SetEntryData. When there is none, the last hex word closes it. Quoted words must
        // therefore come last.
        if (tokens[i][0] == '"') {
            r.SetEntryPosition(p, TestFiles());
            r.EndEntry(CAppRun(), p);
        } else {
            r.SetEntryData(p, TestFiles());
            if (last) r.EndEntry(CAppRun(), p);
        }
    }
    return e;
}

} // namespace

TEST(DlgInitEntry, ScriptWordsGiveTextAndLength) {
    CTestApp app;
    CDlgInitResource r(0, Piece("IDD_MAIN"));
    CDlgInitString* e = AddScriptEntry(r, "IDC_COMBO", "0x6e6f, 0x0065", 10);
    // Each word holds two bytes, low byte first: 0x6e6f is 'o' 'n' and 0x0065 is 'e' and the
    // terminator. That makes four bytes, hence the length 4.
    EXPECT_EQ("one", e->SourceText);
    EXPECT_EQ("4", e->LengthPiece.GetText());
    // The data piece joins the words without the comma and space that stood between them.
    EXPECT_EQ("0x6e6f0x0065", e->DataPiece.GetText());
    EXPECT_EQ(11u, e->DataPiece.GetStartLine());
    EXPECT_EQ(10u, e->EntrySpan.GetStartLine());
    EXPECT_EQ(11u, e->EntrySpan.GetEndLine());

    // Five characters and the terminator fill three words exactly: 't' 'h' gives 0x6874, 'r' 'e'
    // gives 0x6572, and the final 'e' shares 0x0065 with the zero byte.
    e->SetTargetText(CAppRun(), "three", 0x40C, nullptr);
    EXPECT_EQ("6", e->LengthPiece.GetTarget().GetText());
    EXPECT_EQ(" 0x6874, 0x6572, 0x0065", e->DataPiece.GetTarget().GetText());
    // An even number of characters fills its words completely, so the terminator follows as a
    // one-byte quoted string: 4 + 1 = 5 bytes.
    e->SetTargetText(CAppRun(), "four", 0x40C, nullptr);
    EXPECT_EQ(" 0x6f66, 0x7275, \"\\000\"", e->DataPiece.GetTarget().GetText());
    EXPECT_EQ("5", e->LengthPiece.GetTarget().GetText());
    // The time serves as a marker here: a length target built anew would not carry the 1. "five"
    // needs 5 bytes just as "four" did.
    e->LengthPiece.SetTime(1);
    e->SetTargetText(CAppRun(), "five", 0x40C, nullptr);
    EXPECT_EQ(1, e->LengthPiece.GetTime()) << "same length: the length target stays as it was";
    // Even an empty text stores its terminator, so the length is 1 and not 0.
    e->SetTargetText(CAppRun(), "", 0x40C, nullptr);
    EXPECT_EQ(" \"\\000\"", e->DataPiece.GetTarget().GetText());
    EXPECT_EQ("1", e->LengthPiece.GetTarget().GetText());

    CDlgInitString* even = AddScriptEntry(r, "IDC_COMBO", "0x7774, \"\\000\"", 20);
    EXPECT_EQ("tw", even->SourceText);
    EXPECT_EQ("3", even->LengthPiece.GetText());
    EXPECT_EQ(2, r.GetItemCount());
}

TEST(DlgInitEntry, DataWordsReadBackAsTheSameText) {
    CTestApp app;
    // Texts whose words have small bytes, high bytes and the bytes of the message number.
    for (std::string text : {std::string("one"), std::string("tw"), std::string(""), std::string("a"),
                             std::string("\x01\x02\x03"), std::string("\x03\x04"), std::string("\xE9t\xE9"),
                             std::string("A\x05"), std::string("x\x0F")}) {
        SCOPED_TRACE(text);
        // The words go through the same helper as script input below, so writing and reading must
        // agree on byte order and terminator.
        const std::string words = CDlgInitString::DataWords(text);
        const auto tokens = Tokens(words);
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            // Only texts with an even number of characters, the empty one included, end in this
            // quoted terminator.
            if (t[0] == '"') {
                EXPECT_EQ("\"\\000\"", t);
                continue;
            }
            // Every word has four digits, so the grammar never takes one for the message 0x403, and only
            // the last reads as the "0x00" form that ends an entry.
            EXPECT_EQ(6u, t.size()) << t;
            // The bytes 03 04 come closest: they give 0x0403, which differs from the message
            // number only by its leading zero.
            EXPECT_NE("0x403", t);
            EXPECT_EQ(i + 1 == tokens.size(), t.rfind("0x00", 0) == 0) << t;
        }
        CDlgInitResource r(0, Piece("IDD"));
        CDlgInitString* e = AddScriptEntry(r, "IDC_C", words, 1);
        EXPECT_EQ(text, e->SourceText);
    }
}

TEST(DlgInitEntry, EscapesCountInTheStoredLengthButNotInTheWritten) {
    CTestApp app;
    CFakeProject project(1033, 1036);
    CDlgInitResource r(0, Piece("IDD"));
    CDlgInitString* e = AddScriptEntry(r, "IDC_C", "0x0961, 0x0062", 3); // "a\tb"
    // The bytes 61 09 62 hold a real tab, which SourceText shows as a backslash and a 't'. The
    // length read back counts that escaped form: four characters and the terminator make 5.
    EXPECT_EQ("a\\tb", e->SourceText);
    EXPECT_EQ("5", e->LengthPiece.GetText());
    e->ApplyUpdate(CAppRun(), Piece("x\\ty", "", 0, 1, 0x40C));
    EXPECT_TRUE(e->IsTranslated());
    CFakeReplacements set;
    e->AddReplacements(set);
    ASSERT_EQ(2u, set.texts.size());
    // The length comes before the data. On writing, the escape is one byte again, so 78 09 79 and
    // the terminator make 4.
    EXPECT_EQ("4", set.texts[0]);
    EXPECT_EQ(" 0x0978, 0x0079", set.texts[1]);
}

TEST(DlgInitEntry, WithoutAProjectTextsAreEscapedInTheEntrysOwnLanguage) {
    // 表 is 0x95 0x5C in code page 932: its trail byte is no backslash to escape.
    const std::string hyo = "\x95\x5C";
    struct Case {
        const char* what;
        int language;
        const char* words;
        bool project;               // a project with the entry's language as source and target is open
        std::string source, length; // read from the script
        std::string target;         // the translation, escaped
        std::string writtenLength, written;
    } cases[] = {
        {"Japanese, no project", 0x411, "0x5c95, \"\\000\"", false, hyo, "3", hyo + "a", "4",
         " 0x5c95, 0x0061"},
        {"Japanese, project open", 0x411, "0x5c95, \"\\000\"", true, hyo, "3", hyo + "a", "4",
         " 0x5c95, 0x0061"},
        {"English tab, no project", 0x409, "0x0961, 0x0062", false, "a\\tb", "5", "a\\tb", "4",
         " 0x0961, 0x0062"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestApp app;
        std::unique_ptr<CFakeProject> project;
        // Declared after the app, the project is also destroyed before it at the end of each
        // round.
        if (c.project) project = std::make_unique<CFakeProject>(c.language, c.language);
        CDlgInitResource r(0, Piece("IDD"));
        CDlgInitString* e = AddScriptEntry(r, "IDC_C", c.words, 1, "dlg.rc", c.language);
        // Taking 0x5C for a backslash would double it here, giving three bytes of text and a
        // length of 4. On the way back, the same byte followed by 'a' would be read as an escape.
        EXPECT_EQ(c.source, e->SourceText);
        EXPECT_EQ(c.length, e->LengthPiece.GetText());
        // The translation is written back with its escapes undone in its own language.
        e->ApplyUpdate(CAppRun(), Piece(c.target, "", 0, 1, c.language));
        CFakeReplacements set;
        e->AddReplacements(set);
        ASSERT_EQ(2u, set.texts.size());
        EXPECT_EQ(c.writtenLength, set.texts[0]);
        EXPECT_EQ(c.written, set.texts[1]);
    }
}

TEST(DlgInitEntry, LockedBinaryAndUpdateRules) {
    CTestApp app;
    CDlgInitResource r(0, Piece("IDD"));
    CDlgInitString* e = AddScriptEntry(r, "IDC_C", "0x6e6f, 0x0065", 1);
    CDlgInitResource t(0, Piece("IDD"));
    // Here the terminator is a whole zero word. The text still ends at the first zero byte, giving
    // "un".
    CDlgInitString* te = AddScriptEntry(t, "IDC_C", "0x6e75, 0x0000", 1, "fr.rc");
    // The lock sits on the data piece but holds for the whole entry: AlignFrom neither sets a
    // translation nor counts one as taken over.
    e->DataPiece.SetLocked(true);
    CTestUpdateList list;
    e->AlignFrom(*te, list);
    EXPECT_FALSE(e->IsTranslated());
    EXPECT_EQ(0, list.takenOverCount);
    e->DataPiece.SetLocked(false);
    e->AlignFrom(*te, list);
    EXPECT_EQ("un", e->TargetText);
    EXPECT_EQ(1, list.takenOverCount);
    // Untranslate leaves a Locked entry alone.
    e->DataPiece.SetLocked(true);
    e->ClearTranslation();
    EXPECT_EQ("un", e->TargetText);
    e->DataPiece.SetLocked(false);
    e->ClearTranslation();
    EXPECT_EQ("", e->TargetText);
    EXPECT_FALSE(e->IsTranslated());

    // A binary entry aligned twice keeps the first counterpart's bytes.
    CDlgInitString bin(&r, Piece("1001"), {1, 2, 3}, 0x1234);
    CDlgInitString first(&t, Piece("1001"), {4, 5}, 0x1234);
    CDlgInitString second(&t, Piece("1001"), {6}, 0x1234);
    // Aligning moves the bytes out of the counterpart, so first is left without source data. The
    // second call finds a target already set and must leave its counterpart's bytes in place.
    bin.AlignFrom(first, list);
    bin.AlignFrom(second, list);
    EXPECT_EQ((std::vector<BYTE>{4, 5}), *bin.TargetData);
    EXPECT_FALSE(first.SourceData.has_value());
    EXPECT_EQ((std::vector<BYTE>{6}), *second.SourceData);
    // An update copies a binary entry's translated bytes: the previous version keeps them, whole if the
    // update is cancelled.
    CDlgInitString next(&r, Piece("1001"), {1, 2, 3}, 0x1234);
    // No translation memory is passed, so whatever next receives can only come from the previous
    // entry.
    CTestUpdate copying(nullptr);
    next.UpdateFrom(bin, copying);
    EXPECT_EQ((std::vector<BYTE>{4, 5}), *next.TargetData);
    EXPECT_EQ((std::vector<BYTE>{4, 5}), *bin.TargetData);

    // Update leaves a translated entry alone and takes only translations over.
    CDlgInitString* fresh = AddScriptEntry(r, "IDC_C", "0x6e6f, 0x0065", 5);
    CDlgInitString* untranslated = AddScriptEntry(t, "IDC_C", "0x6e6f, 0x0065", 5);
    CTestUpdate update(nullptr);
    // The previous entry has no translation yet, so its source text must not be taken for one.
    fresh->UpdateFrom(*untranslated, update);
    EXPECT_FALSE(fresh->IsTranslated());
    untranslated->SetTargetText(CAppRun(), "eins", 0x407, nullptr);
    fresh->UpdateFrom(*untranslated, update);
    EXPECT_EQ("eins", fresh->TargetText);
    // By now fresh is translated, so the changed text in the previous entry must not replace
    // "eins".
    untranslated->SetTargetText(CAppRun(), "zwei", 0x407, nullptr);
    fresh->UpdateFrom(*untranslated, update);
    EXPECT_EQ("eins", fresh->TargetText);
}

TEST(DlgInitEntry, PseudoTranslationUsesEnglish) {
    CTestApp app;
    CFakeProject project(1033, 1036);
    CDlgInitResource r(0, Piece("IDD"));
    CDlgInitString* e = AddScriptEntry(r, "IDC_C", "0x6e6f, 0x0065", 12);
    CFakePseudo pseudo;
    r.PseudoTranslate(pseudo);
    EXPECT_EQ("[one]", e->TargetText);
    // The target carries the bare primary language 9, English, and not the project's target
    // language 1036.
    EXPECT_EQ(9, e->DataPiece.GetTarget().GetLanguage());
    // The line passed on is that of the entry's head, 12, and not 13, where its data stands.
    EXPECT_EQ(std::vector<int>{12}, pseudo.seenLines);
}

TEST(DlgInitResource, AlignPairsByControlAndReports) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "100";
    CDlgInitResource r(0, Piece("IDD_MAIN"));
    AddScriptEntry(r, "IDC_A", "0x6e6f, 0x0065", 1);    // one
    AddScriptEntry(r, "IDC_A", "0x7774, \"\\000\"", 3); // tw
    AddScriptEntry(r, "IDC_B", "0x0062", 5);            // b
    r.Entries[1]->SetTargetText(CAppRun(), "kept", 0x40C, nullptr);
    CDlgInitResource fr(0, Piece("IDD_MAIN"));
    // Identifiers match regardless of case, and entries sharing one identifier pair up in order:
    // the first IDC_A gets "un", the second meets the next IDC_A, "deux".
    AddScriptEntry(fr, "idc_a", "0x6e75, 0x0000", 1, "fr.rc"); // un
    AddScriptEntry(fr, "IDC_A", "0x6564, 0x7875, 0x0000", 3, "fr.rc");
    AddScriptEntry(fr, "IDC_Z", "0x007a", 5, "fr.rc");
    CTestUpdateList list;
    r.Align(fr, list, false);
    EXPECT_EQ("un", r.Entries[0]->TargetText);
    EXPECT_EQ("kept", r.Entries[1]->TargetText) << "overwrite off: kept, but its counterpart is consumed";
    const auto log = app.output.Texts(OutputPane::Log);
    // "deux" is not reported although its text goes unused, because its pairing with the kept
    // entry counts as a match. Only "b" and "z" are left without a partner.
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("DLGINIT string \"b\" not found in the translation. (Dialog Initialization: IDD_MAIN)", log[0]);
    EXPECT_EQ("DLGINIT string \"z\" only found in translation. (Dialog Initialization: IDD_MAIN)", log[1]);
    EXPECT_TRUE(r.IsModified());
}

TEST(DlgInitResource, UpdateCountsNumberingAndSameness) {
    CTestApp app;
    CFakeMemory memory;
    // IDC_B does not exist in the previous version, so its translation can only come from the
    // memory, and the entry is then marked as leveraged.
    memory.units["b"] = "B!";
    CDlgInitResource previous(0, Piece("IDD"));
    AddScriptEntry(previous, "IDC_A", "0x6e6f, 0x0065", 1)->SetTargetText(CAppRun(), "eins", 0x407, nullptr);
    CDlgInitResource current(0, Piece("IDD"));
    AddScriptEntry(current, "IDC_A", "0x6e6f, 0x0065", 1);
    AddScriptEntry(current, "IDC_B", "0x0062", 3);
    CTestUpdate update(&memory);
    current.UpdateFrom(previous, update);
    EXPECT_EQ("eins", current.Entries[0]->TargetText);
    EXPECT_EQ("B!", current.Entries[1]->TargetText);
    EXPECT_TRUE(current.Entries[1]->DataPiece.IsLeveraged());

    CDlgInitResource five(0, Piece("IDD_FIVE"));
    for (unsigned i = 0; i < 5; ++i)
        AddScriptEntry(five, "IDC_" + std::to_string(i), "0x0061", 1 + 2 * i);
    // The binary entry is appended last, at index 5, so that the numbering below cannot simply
    // follow the order of Entries.
    five.AppendEntry(std::make_unique<CDlgInitString>(&five, Piece("1001"), std::vector<BYTE>{1}, 0x1234));
    EXPECT_EQ(6, five.GetItemCount());
    five.UpdateFlags();
    EXPECT_EQ(DWORD(Untranslated), five.GetFlags().GetBits());
    CItemCounters counters;
    counters.dlgInitEntries = 10;
    five.NumberItems(counters);
    // Counting starts at 10: the binary entry takes 10, the five strings take 11 to 15, and the
    // counter is left at 16, the next free number.
    EXPECT_EQ(10, five.Entries[5]->GetItemNumber()) << "binary entries first";
    EXPECT_EQ(11, five.Entries[0]->GetItemNumber());
    EXPECT_EQ(16, counters.dlgInitEntries);

    CDlgInitResource a(0, Piece("IDD", "dlg.rc", 1)), b(0, Piece("IDD", "dlg.rc", 1));
    AddScriptEntry(a, "IDC_A", "0x0061", 2);
    AddScriptEntry(b, "IDC_A", "0x0061", 2);
    EXPECT_TRUE(a.IsSameResource(b));
    EXPECT_EQ(0xF0, a.GetMatchScore(b, TestFiles()));
    // One additional entry is enough to end sameness, while the match score only drops from 0xF0
    // to 0xE0.
    AddScriptEntry(b, "IDC_B", "0x0062", 4);
    EXPECT_FALSE(a.IsSameResource(b));
    EXPECT_EQ(0xE0, a.GetMatchScore(b, TestFiles()));
    // With no entries there is nothing to translate, so the Untranslated flag must stay off.
    CDlgInitResource empty(0, Piece("IDD"));
    empty.UpdateFlags();
    EXPECT_EQ(0u, empty.GetFlags().GetBits());
}

TEST(DlgInitResource, EntriesOutsideAnOpenEntryAreIgnored) {
    CTestApp app;
    CDlgInitResource r(0, Piece("IDD"));
    // No AddEntry came first, so there is no entry to receive the data, the position or the end,
    // and none may be created for them.
    r.SetEntryData(Piece("0x6e6f"), TestFiles());
    r.SetEntryPosition(Piece("\"\\000\""), TestFiles());
    r.EndEntry(CAppRun(), Piece("0x0065"));
    EXPECT_EQ(0, r.GetItemCount());
}
