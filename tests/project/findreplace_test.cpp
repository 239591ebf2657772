// Find & Replace over a project's resources in memory: what matches (source or target, hotkeys, double-
// byte texts), what a replacement changes and leaves alone, the result rows and the Log line.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "project/findmatcher.h"
#include "project/findreplace.h"
#include "project/projectdatabase.h"
#include "tests/project/opsfixture.h"

namespace {

// A type filter is a text of type numbers. The cases below pick menus with 0, dialogs with 1,
// string tables with 2 and dialog initialization data with 6, and a trailing comma is accepted.
constexpr char kAllTypes[] = " 0, 1, 2, 3, 4, 5, 6";

// Gives each test a small English project aligned with a German copy in which most targets still
// contain "Cancel". The match counts in the tests are counted by hand from these two scripts, so a
// text added or reworded here changes them.
class FindReplaceTest : public OpsFixture {
protected:
    void SetUp() override {
        OpsFixture::SetUp();
        // "Ca&ncel all" carries its marker inside the word, so a search for "cancel" meets it only
        // when hotkeys are ignored. That one item makes the difference between the counts with and
        // without the option.
        const std::string menuAndDialog = "1 MENU\nBEGIN\n POPUP \"&File\"\n BEGIN\n"
                                          "  MENUITEM \"&Cancel\", 100\n  MENUITEM \"Ca&ncel all\", 101\n"
                                          " END\nEND\n"
                                          "2 DIALOG 0, 0, 100, 50\nCAPTION \"Cancel dialog\"\nBEGIN\n"
                                          " PUSHBUTTON \"Cancel\", 2, 10, 10, 40, 14\nEND\n";
        // The copy has the same IDs and the same structure as the English script, so that Align
        // can pair the items. "Behalten" and the caption "Dialog" are the targets without the
        // search word, while string 2 has it at the end instead of the start.
        Write("de/a.rc", StringTable({{1, "Cancel"},
                                      {2, "Job Cancel"},
                                      {3, "Behalten"},
                                      {4, "Cancel gesperrt"},
                                      {5, "Cancel endgueltig"},
                                      {6, "Fish && Chips"}}) +
                             "1 MENU\nBEGIN\n POPUP \"&Datei\"\n BEGIN\n  MENUITEM \"&Cancel\", 100\n"
                             "  MENUITEM \"Ca&ncel alle\", 101\n END\nEND\n"
                             "2 DIALOG 0, 0, 100, 50\nCAPTION \"Dialog\"\nBEGIN\n"
                             " PUSHBUTTON \"Cancel\", 2, 10, 10, 40, 14\nEND\n");
        const std::string a = Write("src/a.rc", StringTable({{1, "Cancel"},
                                                             {2, "Cancel the job"},
                                                             {3, "Keep"},
                                                             {4, "Cancel locked"},
                                                             {5, "Cancel final"},
                                                             {6, "Fish && Chips"}}) +
                                                    menuAndDialog);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, kEnglish, BinaryParseMode::AnyLanguage));
        // Align comes after AddFiles because it gives targets to items the project already holds;
        // without it a search in the targets would have nothing to find.
        ASSERT_TRUE(
            project.AlignFiles(CAppRun(), {dir.File("de/a.rc")}, kGerman, BinaryParseMode::AnyLanguage));
        // The protection is set after the alignment, so that the two strings first receive their
        // German targets and then differ from the others just by their flags.
        Entry(4).GetText().SetLocked(true);
        Entry(5).GetText().SetFinalized(true);
        // Clears the modified mark of the string entries, so that a mark found after a replacement
        // comes from the replacement and not from the setup.
        for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
            r->SetModified(false);
    }
    // Looks the entry up by its ID text and throws when there is none, so a wrong ID ends the test
    // with a message and no null reference is formed.
    CStringTableString& Entry(int id) {
        for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
            if (r->GetIdText() == std::to_string(id)) return static_cast<CStringTableString&>(*r);
        throw std::runtime_error("no entry");
    }
    // Returns a copy of the target as the model stores it, with the enclosing quotes; the expected
    // values therefore carry quotes too.
    std::string Target(int id) { return Entry(id).GetText().GetTarget().GetText(); }
    // Walks from the first menu's root popup to its first child, the "&File" popup, and takes the
    // item there: index 0 is "&Cancel" and index 1 is "Ca&ncel all".
    CMenuPart& MenuItem(int index) {
        auto& menu = static_cast<CMenuResource&>(*project.GetStore().GetResources(TypeMenu).front());
        return *static_cast<CMenuPopup&>(*menu.GetRootPopup()->Children.front()).Children[std::size_t(index)];
    }
    // Searches the targets for "cancel" over every type in kAllTypes. The prompt may stay null for
    // ReplaceMode::All, which the tests run without one; the interactive tests pass their own.
    CFindSummary Replace(ReplaceMode mode, IReplacePrompt* prompt = nullptr,
                         int option = FindOptionIgnoreHotkeys, const std::string& with = "Abort") {
        return project.GetDatabase().ReplaceText(CAppRun(), kAllTypes, "cancel", with, LookInTarget, option,
                                                 mode, prompt);
    }
    std::vector<std::string> PaneRows() const { return app.output.Texts(OutputPane::FindReplace); }
};

// Plays the user in an interactive run: it hands out prepared answers in order and records what it
// was asked, so a test can check both the questions and their effect.
class CScriptedReplacePrompt : public IReplacePrompt {
public:
    Answer Ask(const std::u16string& source, std::u16string& proposed, DWORD& status) override {
        // Recorded before the answer is chosen, so the question that ends the run is counted as
        // well: two prepared answers lead to three recorded questions.
        sources.push_back(source);
        proposals.push_back(proposed);
        // With no answers left it cancels, which ends the run instead of letting it go on to
        // further matches. The status stays as the caller passed it in that case.
        if (answers.empty()) return AnswerCancel;
        const auto [answer, flags] = answers.front();
        answers.pop_front();
        // The flags become the status the caller reads back, while the proposed text is left as
        // offered, so a replacement uses the engine's own proposal.
        status = flags;
        return answer;
    }
    std::deque<std::pair<Answer, DWORD>> answers;
    std::vector<std::u16string> sources, proposals;
};

} // namespace

TEST_F(FindReplaceTest, FindCountsTheMatchesOfEachRequest) {
    struct Case {
        const char* name;
        std::string types, find;
        int lookIn, option, matches;
    };
    // The cases run on the same unchanged project, as a search writes nothing to it. Searching
    // "CANCEL" and "cancel" alike shows that case is ignored.
    const std::vector<Case> cases{
        // strings 1, 2, 4, 5; menu items "&Cancel" and (hotkeys ignored) "Ca&ncel all"; caption; button
        {"source, hotkeys ignored", kAllTypes, "CANCEL", LookInSource, FindOptionIgnoreHotkeys, 8},
        {"source, hotkeys kept", kAllTypes, "cancel", LookInSource, FindOptionNone, 7},
        // the targets: strings 1, 2, 4, 5, both menu items, the button; the caption is "Dialog"
        {"target", kAllTypes, "cancel", LookInTarget, FindOptionIgnoreHotkeys, 7},
        {"target, string tables only", " 2", "cancel", LookInTarget, FindOptionIgnoreHotkeys, 4},
        {"menus and dialogs", " 0, 1,", "cancel", LookInSource, FindOptionIgnoreHotkeys, 4},
        {"&& is a literal ampersand", kAllTypes, "h & C", LookInSource, FindOptionIgnoreHotkeys, 1},
        {"&& as typed", kAllTypes, "h && C", LookInSource, FindOptionNone, 1},
        {"untranslated targets are not searched", kAllTypes, "Keep", LookInTarget, FindOptionNone, 0},
        {"found nowhere", kAllTypes, "nowhere", LookInSource, FindOptionNone, 0},
        {"no types", "", "cancel", LookInSource, FindOptionNone, 0},
    };
    for (const Case& c : cases) {
        const CFindSummary s = project.GetDatabase().FindText(CAppRun(), c.types, c.find, c.lookIn, c.option);
        EXPECT_EQ(s.matches, c.matches) << c.name;
        // The pane must hold the rows of the latest search alone: the 8 rows of the first case
        // have to be gone when the second expects 7.
        EXPECT_EQ(int(PaneRows().size()), c.matches) << c.name;
    }
    // The last case has an empty type list, and it still completes and logs a line with zero
    // matches.
    EXPECT_EQ(LastLog(), "Find \"cancel\": 0 match(es).");
}

TEST_F(FindReplaceTest, RowsCarryColumnsAndTheKeyOfTheirItem) {
    project.GetDatabase().FindText(CAppRun(), " 0", "cancel", LookInSource, FindOptionIgnoreHotkeys);
    const std::vector<RecordedRow>& rows = app.output.rows;
    // The recorded rows of the output panes share one list, so the Find rows are picked out before
    // their positions are compared with result indexes.
    std::vector<const RecordedRow*> find;
    for (const RecordedRow& r : rows)
        if (r.pane == OutputPane::FindReplace) find.push_back(&r);
    ASSERT_EQ(find.size(), 2u);
    // The columns are separated by tabs: file, item, type, status, found text and an empty last
    // column. The status is Source=Target because the German copy also reads "&Cancel" for this
    // item.
    EXPECT_EQ(find[0]->text, "a.rc\t1 / 100\tMenus\tSource=Target\t&Cancel\t");
    ASSERT_TRUE(find[1]->key);
    EXPECT_EQ(*find[1]->key, MenuItem(1).GetKey());
    // A menu's items lie inside one resource, so the key needs a nonzero item part to lead back to
    // the item and not just to the menu.
    EXPECT_NE(find[1]->key->KeyItem, 0);
    CResourceKey key;
    // Result indexes count from zero: 1 is the second row, "Ca&ncel all".
    project.GetDatabase().GetFindResultKey(1, key);
    EXPECT_EQ(key, MenuItem(1).GetKey());
    // Index 2 lies just past the two rows, and the caller's key must then stay as it was. It
    // starts with recognizable values so that an overwrite would show.
    CResourceKey untouched(7, 7, TypeDialog);
    project.GetDatabase().GetFindResultKey(2, untouched);
    EXPECT_EQ(untouched, CResourceKey(7, 7, TypeDialog));
}

// The Status each row's key shows now: the keys of a run in its order, in another order, and with a key
// that names no text any more among them (it gets none; the rows after it still get theirs).
TEST_F(FindReplaceTest, TheCurrentStatusOfEachKeyWhateverTheOrderOfTheKeys) {
    CFindReplaceEngine engine(project.GetStore(), &project.GetDatabase(), project.GetTargetLcid());
    // The engine is used directly, without the database around it, because the test needs the keys
    // of the rows and CurrentStatus on the same engine.
    engine.Find(CAppRun(), {kAllTypes, "cancel", {}, LookInSource, FindOptionIgnoreHotkeys});
    std::vector<CResourceKey> found;
    for (const COutputKey& key : engine.GetRows().keys)
        found.emplace_back(key);
    // Stops here if too few rows were found; the insertion at position 1 further down relies on
    // the list not being empty.
    ASSERT_GE(found.size(), 5u);
    const std::vector<std::string> inOrder = engine.CurrentStatus(found);
    ASSERT_EQ(inOrder.size(), found.size());
    // The statuses run parallel to the keys, so the position of a key in found is also the
    // position of its status. A missing key yields a text that no expected status equals.
    const auto statusOf = [&](const CResourceKey& key) {
        const auto at = std::find(found.begin(), found.end(), key);
        return at == found.end() ? std::string("(no row)") : inOrder[std::size_t(at - found.begin())];
    };
    // String 2 is used because its source "Cancel the job" and target "Job Cancel" differ; an
    // entry with equal texts would show Source=Target, as the menu item in the row test does.
    EXPECT_EQ(statusOf(Entry(2).GetKey()), "Translated");
    EXPECT_EQ(statusOf(Entry(4).GetKey()), "Locked");
    EXPECT_EQ(statusOf(Entry(5).GetKey()), "Finalized");

    std::vector<CResourceKey> reversed(found.rbegin(), found.rend());
    const std::vector<std::string> backwards = engine.CurrentStatus(reversed);
    EXPECT_EQ(backwards, std::vector<std::string>(inOrder.rbegin(), inOrder.rend()));

    std::vector<CResourceKey> withGone = found;
    // The unknown key goes to position 1, between keys that exist, so a status list that dropped
    // it would be shifted from there on and differ from the expected one.
    withGone.insert(withGone.begin() + 1, CResourceKey(999, 0, TypeStringTable));
    std::vector<std::string> expected = inOrder;
    expected.insert(expected.begin() + 1, std::string());
    EXPECT_EQ(engine.CurrentStatus(withGone), expected);
}

TEST_F(FindReplaceTest, ReplaceAllChangesTranslatedTargetsButNotLockedOrFinalizedOnes) {
    const CFindSummary s = Replace(ReplaceMode::All);
    // The seven are strings 1, 2, 4 and 5, both menu items and the button. String 4 is locked and
    // 5 finalized, which leaves five to replace; matches = replaced + locked + skipped holds here.
    EXPECT_EQ(s.matches, 7);
    EXPECT_EQ(s.replaced, 5);
    EXPECT_EQ(s.locked, 1);
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(Target(1), "\"Abort\"");
    EXPECT_EQ(Target(2), "\"Job Abort\"");
    EXPECT_EQ(Target(4), "\"Cancel gesperrt\"");
    EXPECT_EQ(Target(5), "\"Cancel endgueltig\"");
    EXPECT_EQ(Target(3), "\"Behalten\"");
    EXPECT_TRUE(Entry(1).IsModified());
    EXPECT_FALSE(Entry(4).IsModified());
    // a replaced span that held the hotkey marker gets it before the replacement
    EXPECT_EQ(MenuItem(0).text.GetTarget().GetText(), "\"&Abort\"");
    // "Ca&ncel alle" loses the span "Ca&ncel" with its marker inside; the marker returns in front
    // of "Abort", and the rest of the target is untouched.
    EXPECT_EQ(MenuItem(1).text.GetTarget().GetText(), "\"&Abort alle\"");
    EXPECT_TRUE(MenuItem(1).modified);
    const std::vector<std::string> rows = PaneRows();
    ASSERT_EQ(rows.size(), 7u);
    // Locked and finalized texts still get a row, with the reason in the place of the new text, so
    // the user can see why a match was left alone.
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "a.rc\t4\tString Table\tLocked\tCancel gesperrt\t(not changed: the text is locked)"),
              rows.end());
    EXPECT_NE(
        std::find(rows.begin(), rows.end(),
                  "a.rc\t5\tString Table\tFinalized\tCancel endgueltig\t(skipped: the text is finalized)"),
        rows.end());
    // a replaced row shows the target as it now reads
    EXPECT_NE(std::find(rows.begin(), rows.end(), "a.rc\t2\tString Table\tTranslated\tJob Cancel\tJob Abort"),
              rows.end());
    EXPECT_EQ(LastLog(), "Replace \"cancel\" with \"Abort\": 7 match(es), 5 replaced, 1 locked, 1 skipped, 0 "
                         "not encodable.");
    // The run is over: its dialog no longer offers Cancel while the rows are shown.
    EXPECT_TRUE(app.fakeProgress.cancelWithdrawn);
}

TEST_F(FindReplaceTest, ACancelledReplaceAllLeavesTheProjectAsItWas) {
    // A dump of the whole project is compared at the end, which also covers changes outside the
    // two targets checked by name.
    const std::string before = projecttest::Dump(project);
    // Cancel is pressed once the menu, the dialog and the first string were replaced.
    app.fakeProgress.cancelChecks = 0;
    // The counter is reset first so that checks made earlier do not count towards the three that
    // are let through.
    app.fakeProgress.cancelAfterChecks = 3;
    const CFindSummary s = Replace(ReplaceMode::All);
    EXPECT_TRUE(s.cancelled);
    // Although some texts had been replaced before the cancel, the summary reports none and lists
    // no changed items, because those replacements are taken back.
    EXPECT_EQ(s.replaced, 0);
    EXPECT_TRUE(s.changed.empty());
    // Proves that the run did reach the cancel; a run that stopped earlier would leave the project
    // unchanged as well and pass the other checks.
    EXPECT_GT(app.fakeProgress.cancelChecks, 3);
    EXPECT_EQ(Target(1), "\"Cancel\"");
    EXPECT_EQ(MenuItem(0).text.GetTarget().GetText(), "\"&Cancel\"");
    EXPECT_EQ(projecttest::Dump(project), before);
    EXPECT_TRUE(PaneRows().empty());
    EXPECT_EQ(LastLog(), "Replace All cancelled; no text was changed.");
    EXPECT_FALSE(app.fakeProgress.cancelWithdrawn);
}

// The targets a Replace All writes lie in the arena of the project's store and go with it in one piece.
TEST_F(FindReplaceTest, TheTargetsReplaceAllWritesLieInTheStoresArena) {
    // The replacement is longer than the word it replaces, so the new target cannot fit in the
    // bytes of the old one and needs memory of its own.
    const std::string longer = "Abbruch aller Arbeiten";
    Replace(ReplaceMode::All, nullptr, FindOptionIgnoreHotkeys, longer);
    const CArena& arena = project.GetStore().GetArena();
    ASSERT_EQ(Target(2), "\"Job " + longer + "\"");
    // Asks for the address inside the piece itself. Target() would not do here, because it returns
    // a copy whose bytes lie outside the arena.
    EXPECT_TRUE(arena.Owns(Entry(2).GetText().GetTarget().GetText().data()));
    ASSERT_EQ(MenuItem(1).text.GetTarget().GetText(), "\"&" + longer + " alle\"");
    EXPECT_TRUE(arena.Owns(MenuItem(1).text.GetTarget().GetText().data()));
}

TEST_F(FindReplaceTest, AReplacementTheTargetCodePageCannotHoldIsRefused) {
    const CFindSummary s =
        Replace(ReplaceMode::All, nullptr, FindOptionIgnoreHotkeys, "\xE3\x82\xAD"); // U+30AD
    EXPECT_EQ(s.replaced, 0);
    // The same five texts that "Abort" would replace are refused; the locked and the finalized one
    // do not count as refused. A refused text keeps its target and is not marked as modified.
    EXPECT_EQ(s.refused, 5);
    EXPECT_EQ(Target(1), "\"Cancel\"");
    EXPECT_FALSE(Entry(1).IsModified());
    EXPECT_NE(PaneRows().front().find("cannot hold"), std::string::npos);
}

TEST_F(FindReplaceTest, InteractiveRunAsksEachMatchAndAppliesTheAnswer) {
    CScriptedReplacePrompt prompt;
    // The first match is replaced and given both flags, the second is passed over, and the third
    // question finds no answer left and so cancels the run.
    prompt.answers = {{IReplacePrompt::AnswerReplace, Locked | Finalized},
                      {IReplacePrompt::AnswerFindNext, 0}};
    const CFindSummary s = Replace(ReplaceMode::Interactive, &prompt);
    // Unlike a cancelled Replace All, a cancelled interactive run keeps what the user has already
    // confirmed: the summary says cancelled and still counts one replacement.
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.replaced, 1);
    // the menu comes first; the Finalized string is asked about too, the Locked one never
    ASSERT_EQ(prompt.sources.size(), 3u);
    EXPECT_EQ(prompt.sources[0], u"&Cancel");
    // The prompt is shown the finished proposal, with the hotkey marker already carried over, so
    // the user confirms the text as it will be stored.
    EXPECT_EQ(prompt.proposals[0], u"&Abort");
    EXPECT_EQ(MenuItem(0).text.GetTarget().GetText(), "\"&Abort\"");
    EXPECT_TRUE(MenuItem(0).text.IsLocked());
    EXPECT_TRUE(MenuItem(0).text.IsFinalized());
    EXPECT_EQ(MenuItem(1).text.GetTarget().GetText(), "\"Ca&ncel alle\"");
    EXPECT_EQ(Target(1), "\"Cancel\"");

    // Replace All from the prompt does the rest without asking
    CScriptedReplacePrompt rest;
    // The first question now concerns "Ca&ncel all", since the item before it reads "&Abort" and
    // matches no more. Choosing Source=Target stores the source text for this item instead of the
    // proposal.
    rest.answers = {{IReplacePrompt::AnswerReplaceAll, SourceEqualsTarget}};
    const CFindSummary all = Replace(ReplaceMode::Interactive, &rest);
    EXPECT_EQ(rest.sources.size(), 1u);
    EXPECT_EQ(MenuItem(1).text.GetTarget().GetText(), "\"Ca&ncel all\""); // Source=Target chosen
    // The status chosen at the prompt holds for the item asked about and not for the rest: string
    // 1 has the source "Cancel", yet it receives "Abort".
    EXPECT_EQ(Target(1), "\"Abort\"");
    // Once the run goes on without asking, finalized texts are skipped again as in a plain Replace
    // All, though an interactive run does ask about them.
    EXPECT_EQ(Target(5), "\"Cancel endgueltig\"");
    EXPECT_EQ(all.locked, 1); // the menu item locked above no longer matches
}

TEST(FindMatcherTest, DoubleByteTrailBytesAreNotCharacters) {
    // U+30BD is 0x83 0x5C in code page 932: its trail byte is a backslash
    const std::string so = "\"\x83\x5C\"";
    // Decoding removes the enclosing quotes and turns the bytes into characters by the language's
    // code page, so the two bytes become one character and the matcher has no stray backslash to
    // find.
    const std::u16string text = DecodeModelText(so, 0x411);
    EXPECT_EQ(text, u"\u30BD");
    EXPECT_FALSE(CFindMatcher("\\", false).Matches(text));
    // The counterpart: in "a\\b" the two backslashes are an escape for a real one, and that one is
    // found.
    EXPECT_TRUE(CFindMatcher("\\", false).Matches(DecodeModelText("\"a\\\\b\"", 0x411)));
    EXPECT_TRUE(CFindMatcher("\xE3\x82\xBD", false).Matches(text));
    std::string bytes;
    // Encoding gives the bare bytes, without the quotes the stored form has. With the German
    // language 0x407 it returns false, because that language's page has no such character.
    EXPECT_TRUE(EncodeModelText(u"\u30BD", 0x411, bytes));
    EXPECT_EQ(bytes, "\x83\x5C");
    EXPECT_FALSE(EncodeModelText(u"\u30BD", 0x407, bytes));
    EXPECT_TRUE(CFindMatcher("\xC3\x84RGER", false).Matches(u"\u00E4rger")); // case of non-ASCII letters
}

TEST_F(OpsFixture, AJapaneseProjectFindsNoBackslashInTrailBytes) {
    // The source language decides how the stored bytes are read, so the project is set to Japanese
    // before the file is added.
    project.SetProperties("P", "V", "1", 0x411, kGerman);
    const std::string a = Write("src/j.rc", "STRINGTABLE\nBEGIN\n 1 \"x\"\n 2 \"a\\\\b\"\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, 0x411, BinaryParseMode::AnyLanguage));
    ASSERT_EQ(project.GetStore().GetResources(TypeStringTable).size(), 2u);
    // U+30BD, whose trail byte in code page 932 is a backslash
    static_cast<CStringTableString*>(project.GetStore().GetResources(TypeStringTable).front())
        ->GetText()
        .SetText("\"\x83\x5C\"");
    // Of the two entries just the second has a real backslash. A comparison byte by byte would
    // also hit the first one and give two matches.
    const CFindSummary s =
        project.GetDatabase().FindText(CAppRun(), " 2", "\\", LookInSource, FindOptionNone);
    EXPECT_EQ(s.matches, 1);
    ASSERT_EQ(app.output.Texts(OutputPane::FindReplace).size(), 1u);
    // The row shows the text in its stored form, with the escaped backslash still doubled.
    EXPECT_NE(app.output.Texts(OutputPane::FindReplace)[0].find("a\\\\b"), std::string::npos);
    EXPECT_EQ(
        project.GetDatabase().FindText(CAppRun(), " 2", "\xE3\x82\xBD", LookInSource, FindOptionNone).matches,
        1);
}

// The texts of a dialog's initial data (a combo box's strings) are searched and replaced as texts; a
// replacement rewrites the entry's target length and data.
TEST_F(OpsFixture, DialogInitializationTextsAreFoundAndReplaced) {
    // The data words hold their low byte first: 0x6143 is "Ca", 0x636e is "nc" and 0x6c65 is "el".
    // With the closing zero byte that makes the 7 bytes given as the length.
    const std::string a = Write("src/d.rc", "1 DLGINIT\nBEGIN\n    100, 0x403, 7, 0\n"
                                            "0x6143, 0x636e, 0x6c65, \"\\000\"\n    0\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, kEnglish, BinaryParseMode::AnyLanguage));
    ASSERT_EQ(project.GetStore().GetResources(TypeDlgInit).size(), 1u);
    auto& resource = static_cast<CDlgInitResource&>(*project.GetStore().GetResources(TypeDlgInit).front());
    ASSERT_EQ(resource.Entries.size(), 1u);
    CDlgInitString& entry = *resource.Entries.front();
    ASSERT_EQ(entry.SourceText, "Cancel");
    CProjectDatabase& database = project.GetDatabase();
    EXPECT_EQ(database.FindText(CAppRun(), " 6", "cancel", LookInSource, FindOptionNone).matches, 1);
    EXPECT_EQ(database.FindText(CAppRun(), " 2", "cancel", LookInSource, FindOptionNone).matches, 0);

    // Gives the entry a target equal to its source and then marks it as translated, so that the
    // replacement below has a translated target to search.
    entry.SetSourceEqualsTarget(CAppRun());
    entry.DataPiece.GetFlags().Set(Translated);
    const CFindSummary s = database.ReplaceText(CAppRun(), " 6", "cancel", "Abbrechen", LookInTarget,
                                                FindOptionNone, ReplaceMode::All, nullptr);
    EXPECT_EQ(s.replaced, 1);
    EXPECT_EQ(entry.TargetText, "Abbrechen");
    // "Abbrechen" has 9 letters and the length counts the closing zero as well, hence 10. A length
    // left at 7 would no longer agree with the data.
    EXPECT_EQ(entry.LengthPiece.GetTarget().GetText(), "10");
    EXPECT_EQ(entry.SourceText, "Cancel");
    EXPECT_TRUE(entry.IsTranslated());
    EXPECT_TRUE(resource.IsModified());
}

// A script string is searched as the translator reads it: a doubled quote is one quote, an escape is the
// character it stands for; what is replaced is written back escaped and the rest stays as written.
TEST(FindMatcherTest, ScriptTextsAreMatchedAsReadAndWrittenBackEscaped) {
    // The body and the result are in script form, with escapes and doubled quotes, while find and
    // replace are UTF-8 as a user types them. The count is of places within the text, not of
    // texts.
    struct Case {
        const char* name;
        std::u16string body;
        std::string find, replace;
        bool ignoreHotkeys;
        int count;
        std::u16string result;
    };
    // Some cases depend on where an escape ends: \x42C is "B" followed by "C", so with \101 for
    // "A" the text reads "ABC"; and in C:\\temp the second backslash belongs to the first, so no
    // tab is found before "emp".
    const std::vector<Case> cases{
        {"a doubled quote is one", u"Sagen Sie \"\"Ja\"\"", "\"", "\xC2\xBB", false, 2,
         u"Sagen Sie \u00BBJa\u00BB"},
        {"a letter of an escape is not a letter", u"Zeile\\nZwei", "n", "x", false, 0, u"Zeile\\nZwei"},
        {"letters beside an escape", u"Zeile\\nZwei\\n", "e", "E", false, 3, u"ZEilE\\nZwEi\\n"},
        {"a typed escape finds what it stands for", u"Zeile\\nZwei", "\\n", " ", false, 1, u"Zeile Zwei"},
        {"a replacement is escaped", u"a-b", "-", "\"\\n\\", false, 1, u"a\"\"\\n\\\\b"},
        {"an escaped backslash is one", u"C:\\\\temp", "\\t", "/T", false, 0, u"C:\\\\temp"},
        {"octal and hexadecimal escapes", u"\\101\\x42C", "abc", "x", false, 1, u"x"},
        {"the marker is kept", u"&Cancel", "cancel", "Abbrechen", true, 1, u"&Abbrechen"},
        {"a replacement's own marker", u"&Cancel", "cancel", "&Abbrechen", true, 1, u"&Abbrechen"},
        {"a replacement's own marker elsewhere", u"Ca&ncel", "cancel", "Abb&rechen", true, 1, u"Abb&rechen"},
        {"a literal && is no marker", u"&Cancel", "cancel", "A&&B", true, 1, u"&A&&B"},
        {"letters past ASCII in either case", u"GR\u00DCN und gr\u00FCn", "gr\xC3\xBCn", "x", false, 2,
         u"x und x"},
    };
    for (const Case& c : cases) {
        const CFindMatcher matcher(c.find, c.ignoreHotkeys);
        EXPECT_EQ(matcher.Matches(c.body, TextForm::Script), c.count > 0) << c.name;
        // Starts at a value no run can give, so that a ReplaceAll which left the count unset would
        // fail even where zero is expected.
        int count = -1;
        // The replacement is read as typed text first, which turns \n into a line break;
        // ReplaceAll then writes it back in the escapes of a script.
        const std::u16string result =
            matcher.ReplaceAll(c.body, TextForm::Script, ReadTypedText(c.replace), count);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
    // a plain text has no escapes
    int count = 0;
    // In a plain text the backslash and the n are two characters, so the n is replaced here, and
    // the quote at the end is not doubled.
    EXPECT_EQ(CFindMatcher("n", false).ReplaceAll(u"a\\n\"", TextForm::Plain, u"x", count), u"a\\x\"");
}

TEST_F(OpsFixture, ReplacingInScriptStringsKeepsThemValid) {
    // The same table serves as source and translation, so the targets start out with the doubled
    // quotes and the escape that the replacements must handle.
    const std::string table = "STRINGTABLE\nBEGIN\n 1 \"Sagen Sie \"\"Ja\"\"\"\n 2 \"Zeile\\nZwei\"\nEND\n";
    const std::string a = Write("src/q.rc", table);
    Write("de/q.rc", table);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, kEnglish, BinaryParseMode::AnyLanguage));
    ASSERT_TRUE(project.AlignFiles(CAppRun(), {dir.File("de/q.rc")}, kGerman, BinaryParseMode::AnyLanguage));
    CProjectDatabase& database = project.GetDatabase();
    // Entry 1 has two doubled quotes, but replaced counts texts, hence 1. The quotes that enclose
    // a string are not part of its text, so entry 2 does not match.
    EXPECT_EQ(database
                  .ReplaceText(CAppRun(), " 2", "\"", "\xC2\xBB", LookInTarget, FindOptionNone,
                               ReplaceMode::All, nullptr)
                  .replaced,
              1);
    EXPECT_EQ(
        database
            .ReplaceText(CAppRun(), " 2", "n", "x", LookInTarget, FindOptionNone, ReplaceMode::All, nullptr)
            .replaced,
        1); // "Sagen"; the n of "\n" is no letter
    std::vector<std::string> targets;
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        targets.push_back(static_cast<CStringTableString&>(*r).GetText().GetTarget().GetText());
    // The targets are stored in the German page, where the typed UTF-8 character C2 BB is the
    // single byte BB. The escape in the second entry is still intact.
    EXPECT_EQ(targets, (std::vector<std::string>{"\"Sagex Sie \xBBJa\xBB\"", "\"Zeile\\nZwei\""}));
}

// The Chinese texts of an English project's UTF-8 script, which the project keeps in that page, are found
// by their characters; a replacement the German page cannot hold is kept in the page in force there and
// written back whole, and one that no page of its place can hold is refused with a Log line.
TEST_F(OpsFixture, TextsKeptInTheirScriptsPageAreFoundAndReplacedByTheirCharacters) {
    const std::string data = "\xE6\x95\xB0\xE6\x8D\xAE"; // UTF-8 "数据"
    const std::string database = data + "\xE5\xBA\x93";  // UTF-8 "数据库"
    const std::string utf8 = Write("src/u.rc", "#pragma code_page(65001)\n" +
                                                   StringTable({{1, data}, {2, "Data"}, {3, "Open data"}}));
    const std::string plain = Write("src/p.rc", StringTable({{4, "More data"}}));
    ASSERT_TRUE(project.AddFiles(CAppRun(), {utf8, plain}, kEnglish, BinaryParseMode::AnyLanguage));
    CResourceStore& store = project.GetStore();
    ASSERT_EQ(store.GetResources(TypeStringTable).size(), 4u);
    // Copies each source to its target so that the replacement in the targets has texts to work on
    // without a second set of files.
    for (CResourceObject* r : store.GetResources(TypeStringTable))
        static_cast<CStringTableString*>(r)->GetText().SetSourceEqualsTarget(CAppRun());

    const CFindSummary found =
        project.GetDatabase().FindText(CAppRun(), kAllTypes, data, LookInSource, FindOptionNone);
    EXPECT_EQ(found.matches, 1);
    const std::vector<std::string> rows = app.output.Texts(OutputPane::FindReplace);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(data), std::string::npos) << rows[0];

    const CFindSummary replaced = project.GetDatabase().ReplaceText(
        CAppRun(), kAllTypes, "data", database, LookInTarget, FindOptionNone, ReplaceMode::All, nullptr);
    // The search ignores case, so "Data", "Open data" and "More data" all match; the Chinese entry
    // 1 does not contain the word.
    EXPECT_EQ(replaced.replaced, 2); // 2 and 3 of the UTF-8 script
    EXPECT_EQ(replaced.refused, 1);  // 4 of the script in the language's page
    // Reads by position in the store: 0 to 2 are the entries of the UTF-8 script, 3 is the one of
    // the plain script, in the order the files were added.
    const auto target = [&](std::size_t i) {
        return static_cast<CStringTableString*>(store.GetResources(TypeStringTable)[i])
            ->GetText()
            .GetTarget();
    };
    EXPECT_EQ(target(1).GetText(), "\"" + database + "\"");
    // The page is stored with the target because the bytes can be read correctly just by it; the
    // refused text has no page recorded, which reads as 0.
    EXPECT_EQ(target(1).GetTextPage(), 65001u);
    EXPECT_EQ(target(2).GetText(), "\"Open " + database + "\"");
    EXPECT_EQ(target(3).GetText(), "\"More data\"");
    EXPECT_EQ(target(3).GetTextPage(), 0u);
    bool logged = false;
    // Looks through the whole Log, as other lines may stand there too, and wants one line that
    // names both the place with its page and the text that was refused.
    for (const std::string& line : app.output.Texts(OutputPane::Log))
        logged = logged || (line.find("p.rc, line 3: code page 1252") != std::string::npos &&
                            line.find(database) != std::string::npos);
    EXPECT_TRUE(logged);

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.File("src"));
    store.AddReplacements(set);
    set.WriteFiles(dir.File("out"));
    // The copy is compared as raw bytes, so a conversion to another page or a lost character would
    // show; the unchanged " 2 " before the text shows that the replacement went to its own entry.
    const std::string copy = ReadFileBytes(dir.File("out/u.rc"));
    EXPECT_NE(copy.find(" 2 \"" + database + "\""), std::string::npos) << copy;
    EXPECT_NE(copy.find(" 3 \"Open " + database + "\""), std::string::npos) << copy;
}
