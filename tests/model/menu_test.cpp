/*
 * Builds small menu trees in memory and checks how they are counted, numbered, compared, aligned
 * with a translation, updated from an earlier state, leveraged and checked for quality. Most trees
 * come from BuildMenu, which turns a list of popup and item specs into a closed menu; PopupAt and
 * PartAt then reach into it by position and Target reads a translation back. A CTestApp stands
 * first in every test, because settings, output panes and CAppRun belong to that surrounding
 * application. Alignment and quality results are read both from the targets in the tree and from
 * the messages in the app's output panes.
 */
#include <gtest/gtest.h>

#include "model/menu.h"
#include "model/update.h"
#include "tests/model/resfakes.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

namespace {

struct ItemSpec {
    std::string id, text;
};
// The order of the items matters: it becomes the child index used by PartAt, and alignment and
// update pair parts by that position.
struct PopupSpec {
    std::string text;
    std::vector<ItemSpec> items;
};

// A script menu: each popup and item on its own line of `file`, each popup closed by its END.
std::unique_ptr<CMenuResource> BuildMenu(const std::string& name, const std::vector<PopupSpec>& popups,
                                         const std::string& file = "menu.rc", unsigned firstLine = 1) {
    unsigned line = firstLine;
    auto menu = std::make_unique<CMenuResource>(0, Piece(name, file, line++));
    for (const auto& p : popups) {
        menu->BeginPopup(Piece(p.text, file, line++, 11));
        for (const auto& i : p.items)
            menu->AddItem(Piece(i.id, file, line, 30), Piece(i.text, file, line, 14)), ++line;
        // EndPopup returns false while an outer level is still open and true when it closes the
        // menu itself, so these two expectations also verify that the nesting is balanced.
        EXPECT_FALSE(menu->EndPopup(Piece("END", file, line++, 5), TestFiles()));
    }
    EXPECT_TRUE(menu->EndPopup(Piece("END", file, line, 1), TestFiles()));
    return menu;
}

// Two popups with three items apiece give 8 parts below the root. The counts 8 and 9 in the tests,
// and the 7 after one item is removed, rest on this shape.
std::vector<PopupSpec> FileEdit() {
    return {{"&File", {{"ID_NEW", "&New"}, {"ID_OPEN", "&Open"}, {"ID_EXIT", "E&xit"}}},
            {"&Edit", {{"ID_CUT", "Cu&t"}, {"ID_COPY", "&Copy"}, {"ID_PASTE", "&Paste"}}}};
}

// The cast is unchecked, so the child at this index must really be a popup. The result refers into
// the menu's own tree and must not be used after the menu is gone.
CMenuPopup& PopupAt(CMenuResource& m, std::size_t i) {
    return static_cast<CMenuPopup&>(*m.GetRootPopup()->Children[i]);
}
CMenuPart& PartAt(CMenuResource& m, std::size_t p, std::size_t i) {
    return *PopupAt(m, p).Children[i];
}
// An empty result covers both a part that has no target and one whose target is the empty text;
// tests that need the difference ask IsTranslated.
std::string Target(const CMenuPart& part) {
    return part.text.GetTarget().GetText();
}

} // namespace

TEST(MenuTree, BuildingCountingAndNumbering) {
    CTestApp app;
    CMenuResource fresh(0, Piece("IDR_EMPTY"));
    // A new menu already has its root on the stack at depth 0, and the root carries the menu's
    // name as its text. The root is not counted as an item, hence 0 items.
    EXPECT_EQ(1u, fresh.GetPopupStack().size());
    EXPECT_EQ(0, fresh.GetPopupDepth());
    EXPECT_EQ("IDR_EMPTY", fresh.GetRootPopup()->text.GetText());
    EXPECT_EQ(0, fresh.GetItemCount());

    auto m = BuildMenu("IDR_MAIN", FileEdit());
    // The END of the menu itself takes the depth below zero, yet the root entry stays on the
    // stack. Closed and freshly created menus therefore differ in depth and not in stack size.
    EXPECT_EQ(-1, m->GetPopupDepth());
    EXPECT_EQ(1u, m->GetPopupStack().size());
    // CountParts includes the popup it is called on: 1 root + 2 popups + 6 items = 9. GetItemCount
    // leaves the root out and gives 8.
    EXPECT_EQ(9, m->GetRootPopup()->CountParts());
    EXPECT_EQ(8, m->GetItemCount());

    auto small = BuildMenu("IDR_SMALL", {{"&Tools", {{"ID_A", "&A"}, {"ID_B", "&B"}}}});
    CItemCounters counters;
    // Numbering continues from the shared counter, a popup before its own items. From 100 the
    // popup gets 100 and the items 101 and 102, which leaves 103 for the next menu. The root uses
    // up no number and keeps -1.
    counters.menuParts = 100;
    small->NumberItems(counters);
    EXPECT_EQ(100, PopupAt(*small, 0).GetItemNumber());
    EXPECT_EQ(101, PartAt(*small, 0, 0).GetItemNumber());
    EXPECT_EQ(102, PartAt(*small, 0, 1).GetItemNumber());
    EXPECT_EQ(103, counters.menuParts);
    EXPECT_EQ(-1, small->GetRootPopup()->GetItemNumber());
    EXPECT_EQ(CResourceKey(-1, 101, TypeMenu), PartAt(*small, 0, 0).GetKey());
}

TEST(MenuTree, MissingEndIsClearedFromTheStackWhenAParseIsCancelled) {
    CTestApp app;
    CMenuResource m(0, Piece("IDR_OPEN"));
    // Two popups are opened and neither gets its END, so the stack holds the root, &File and
    // &Recent. The reset cuts it back to the root but removes nothing from the tree: two popups
    // and two items still count as 4.
    m.BeginPopup(Piece("&File"));
    m.AddItem(Piece("ID_NEW"), Piece("&New"));
    m.BeginPopup(Piece("&Recent"));
    m.AddItem(Piece("ID_R1"), Piece("&1"));
    EXPECT_EQ(3u, m.GetPopupStack().size());
    m.ResetPopupStack();
    EXPECT_EQ(1u, m.GetPopupStack().size());
    EXPECT_EQ(4, m.GetItemCount()) << "the open popups stay in the tree";
}

TEST(MenuTree, FlagsSeparatorsAndStates) {
    CTestApp app;
    // A binary MENU template: one translated item, one untouched item, one separator.
    CMenuResource bin(0, Piece("101"));
    // The separator rules tested below apply to menus that are not from a script; the script menu
    // further down has an item with id 0 and empty text that is still no separator.
    bin.SetFromScript(false);
    bin.BeginPopup(Piece("&File"))->text.SetTarget(CAppRun(), Piece("&Fichier"));
    CMenuItem* a = bin.AddItem(Piece("1"), Piece("&Open"));
    a->MenuId = 1;
    a->text.SetTarget(CAppRun(), Piece("&Ouvrir"));
    CMenuItem* b = bin.AddItem(Piece("2"), Piece("&Close"));
    b->MenuId = 2;
    CMenuItem* sep = bin.AddItem(Piece("0"), Piece(""));
    sep->MenuOption = 0x80;
    bin.EndPopup(Piece("END"), TestFiles());
    EXPECT_TRUE(sep->IsSeparator());
    EXPECT_FALSE(b->IsSeparator());
    bin.UpdateFlags();
    // SourceEqualsTarget is masked out so that the comparison covers the remaining bits. &File and
    // &Open supply Translated and &Close supplies Untranslated, and the menu's flags show both at
    // once.
    EXPECT_EQ(DWORD(Translated | Untranslated), bin.GetFlags().GetBits() & ~DWORD(SourceEqualsTarget));
    // MENUEX: only the type bit decides.
    bin.TemplateVersion = 1;
    EXPECT_FALSE(sep->IsSeparator());
    sep->MenuType = 0x800;
    EXPECT_TRUE(sep->IsSeparator());
    // Items of script menus are never separators.
    auto script = BuildMenu("IDR_S", {{"&File", {{"0", ""}}}});
    EXPECT_FALSE(static_cast<CMenuItem&>(PartAt(*script, 0, 0)).IsSeparator());

    // A popup is translated only with all its parts; one Locked item makes it Locked.
    CMenuPopup& file = PopupAt(bin, 0);
    EXPECT_FALSE(file.IsTranslated());
    // &Close and the separator were the two parts still without a target. The separator gets an
    // explicit empty one, after which the popup counts as translated.
    b->text.SetTarget(CAppRun(), Piece("&Fermer"));
    sep->text.SetTarget(CAppRun(), Piece(""));
    EXPECT_TRUE(file.IsTranslated());
    EXPECT_FALSE(file.IsLocked());
    // Nothing is set on the popup itself. Its locked state is derived from its items, so locking
    // one of them is enough.
    b->SetLocked(true);
    EXPECT_TRUE(file.IsLocked());
}

TEST(MenuTree, MatchScoreAndSameness) {
    CTestApp app;
    // The file differs between the menus being scored, so the score rests on names and structure.
    // Another menu name costs 0x40 (0xF0 to 0xB0), and one changed item id among the six costs
    // 0x10 (0xF0 to 0xE0).
    auto m = BuildMenu("IDR_MAIN", FileEdit(), "/a/menu.rc");
    auto sameElsewhere = BuildMenu("IDR_MAIN", FileEdit(), "/b/menu.rc");
    auto otherId = BuildMenu("IDR_OTHER", FileEdit(), "/b/menu.rc");
    auto changed = FileEdit();
    changed[1].items[2].id = "ID_PASTE_SPECIAL";
    auto changedId = BuildMenu("IDR_MAIN", changed, "/b/menu.rc");
    EXPECT_EQ(0xF0, m->GetMatchScore(*sameElsewhere, TestFiles()));
    EXPECT_EQ(0xB0, m->GetMatchScore(*otherId, TestFiles()));
    EXPECT_EQ(0xE0, m->GetMatchScore(*changedId, TestFiles()));

    auto same = BuildMenu("IDR_MAIN", FileEdit(), "/a/menu.rc");
    auto shifted = BuildMenu("IDR_MAIN", FileEdit(), "/a/menu.rc", 2);
    EXPECT_TRUE(m->IsSameResource(*same));
    EXPECT_FALSE(m->IsSameResource(*shifted)) << "one blank line above the menu";

    // Ids differing only in case: not the same part, but the same kind of part.
    auto lower = FileEdit();
    lower[0].items[0].id = "id_new";
    auto l = BuildMenu("IDR_MAIN", lower, "/a/menu.rc");
    EXPECT_FALSE(PartAt(*m, 0, 0).IsSame(PartAt(*l, 0, 0)));
    EXPECT_TRUE(PartAt(*m, 0, 0).IsSameKind(PartAt(*l, 0, 0)));
}

namespace {

// Ids and order must stay equal to those of FileEdit, because alignment pairs parts by position
// and then compares their ids. The texts are what differs, so a target can be traced to its
// origin.
std::vector<PopupSpec> French() {
    return {{"&Fichier", {{"ID_NEW", "&Nouveau"}, {"ID_OPEN", "&Ouvrir"}, {"ID_EXIT", "&Quitter"}}},
            {"&Edition", {{"ID_CUT", "Co&uper"}, {"ID_COPY", "&Copier"}, {"ID_PASTE", "C&oller"}}}};
}

std::vector<std::string> Log(CTestApp& app) {
    return app.output.Texts(OutputPane::Log);
}

} // namespace

TEST(MenuAlign, IdenticalStructureAlignsEveryPart) {
    CTestApp app;
    // The setting must be in place before Align runs, since it steers both overwriting and
    // reporting.
    app.fakeSettings.values["Translating"] = "101";
    auto m = BuildMenu("IDR_MAIN", FileEdit());
    auto fr = BuildMenu("IDR_MAIN", French(), "menu_fr.rc");
    CTestUpdateList list;
    m->Align(*fr, list, false);
    EXPECT_EQ("&Fichier", Target(PopupAt(*m, 0)));
    EXPECT_EQ("C&oller", Target(PartAt(*m, 1, 2)));
    // The count covers the parts that received a target: 2 popups and 6 items. The root is left
    // out, as its text is the menu's name and not something to translate.
    EXPECT_EQ(8, list.takenOverCount);
    EXPECT_TRUE(m->IsModified());
    EXPECT_TRUE(Log(app).empty());
    EXPECT_EQ("", m->GetRootPopup()->text.GetTarget().GetText()) << "the root's text is not aligned";

    // With overwrite off, translated parts keep their targets and are not counted.
    app.fakeSettings.values["Translating"] = "100";
    PartAt(*m, 0, 0).ApplyUpdate(CAppRun(), Piece("&Neu"));
    auto other = French();
    // The translation now offers a text different from the existing target. If Align wrote to the
    // part, &Autre would replace &Neu, so finding &Neu proves that it was left alone.
    other[0].items[0].text = "&Autre";
    auto fr2 = BuildMenu("IDR_MAIN", other, "menu_fr.rc");
    CTestUpdateList list2;
    m->Align(*fr2, list2, false);
    EXPECT_EQ("&Neu", Target(PartAt(*m, 0, 0)));
}

TEST(MenuAlign, StructureDifferencesAreReportedAndStopThePopup) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "101";
    const std::string suffix = " (Menus: IDR_MAIN)";
    {
        auto m = BuildMenu("IDR_MAIN", FileEdit());
        auto extra = French();
        // The additional item comes after the three that match, so all 8 source parts still find
        // their partner. The surplus is reported once, by its translated text, as it has no source
        // text.
        extra[0].items.push_back({"ID_MORE", "&Plus"});
        auto fr = BuildMenu("IDR_MAIN", extra, "fr.rc");
        CTestUpdateList list;
        m->Align(*fr, list, false);
        EXPECT_EQ(8, list.takenOverCount);
        ASSERT_EQ(1u, Log(app).size());
        EXPECT_EQ("Menu item/popup (text: &Plus) only exists in the translation." + suffix, Log(app)[0]);
    }
    // The output belongs to the app and is shared by all blocks of this test. Clearing it lets the
    // next block compare the whole log with its own message.
    app.output.rows.clear();
    {
        auto m = BuildMenu("IDR_MAIN", FileEdit());
        auto missing = French();
        // The last item of the last popup goes, so 7 of the 8 parts are still aligned. The message
        // names the source text &Paste, because the translation has nothing at that place.
        missing[1].items.pop_back();
        auto fr = BuildMenu("IDR_MAIN", missing, "fr.rc");
        CTestUpdateList list;
        m->Align(*fr, list, false);
        EXPECT_EQ(7, list.takenOverCount);
        EXPECT_EQ(std::vector<std::string>{"Can not find menu item/popup &Paste in translation." + suffix},
                  Log(app));
    }
    app.output.rows.clear();
    {
        // Position 2 of the first popup is a popup in the translation.
        auto m = BuildMenu("IDR_MAIN", FileEdit());
        // BuildMenu puts nothing but items inside a popup, so a tree with a popup among the items
        // has to be built by hand.
        CMenuResource fr(0, Piece("IDR_MAIN", "fr.rc", 1));
        fr.BeginPopup(Piece("&Fichier", "fr.rc", 2));
        fr.AddItem(Piece("ID_NEW"), Piece("&Nouveau"));
        fr.BeginPopup(Piece("&Ouvrir"));
        fr.EndPopup(Piece("END"), TestFiles());
        fr.AddItem(Piece("ID_EXIT"), Piece("&Quitter"));
        fr.EndPopup(Piece("END"), TestFiles());
        fr.BeginPopup(Piece("&Edition"));
        // Naming std::pair in the first element lets the compiler deduce the list's type; the
        // other braces are converted to that pair.
        for (auto [id, t] : {std::pair{"ID_CUT", "Co&uper"}, {"ID_COPY", "&Copier"}, {"ID_PASTE", "C&oller"}})
            fr.AddItem(Piece(id), Piece(t));
        // The first call closes &Edition and the second closes the menu itself.
        fr.EndPopup(Piece("END"), TestFiles());
        fr.EndPopup(Piece("END"), TestFiles());
        CTestUpdateList list;
        m->Align(fr, list, false);
        EXPECT_EQ("&Nouveau", Target(PartAt(*m, 0, 0)));
        // ID_EXIT has a matching partner at the same position, but the kind mismatch one place
        // earlier has already ended this popup.
        EXPECT_EQ("", Target(PartAt(*m, 0, 2))) << "later items of that popup stay unaligned";
        EXPECT_EQ("C&oller", Target(PartAt(*m, 1, 2))) << "the next popup is aligned";
        EXPECT_EQ(
            std::vector<std::string>{
                "The menu item &Open (ID: ID_OPEN) is replaced with a popup &Ouvrir in the "
                "translation. Translation of this popup aborted." +
                suffix},
            Log(app));
        EXPECT_TRUE(m->IsModified());
    }
    app.output.rows.clear();
    {
        // Two items swapped: the first mismatch ends the popup.
        auto m = BuildMenu("IDR_MAIN", FileEdit());
        auto swapped = French();
        // Position 0 now compares ID_NEW with ID_OPEN. The popup's own text was taken over before
        // its items were looked at, so &Fichier is present while the items stay empty; ID_COPY in
        // the next popup is aligned as usual.
        std::swap(swapped[0].items[0], swapped[0].items[1]);
        auto fr = BuildMenu("IDR_MAIN", swapped, "fr.rc");
        CTestUpdateList list;
        m->Align(*fr, list, false);
        EXPECT_EQ("&Fichier", Target(PopupAt(*m, 0)));
        EXPECT_EQ("", Target(PartAt(*m, 0, 1)));
        EXPECT_EQ("&Copier", Target(PartAt(*m, 1, 1)));
        EXPECT_EQ(
            std::vector<std::string>{"Menu item &New, ID: ID_NEW is replaced with menu item &Ouvrir with "
                                     "different ID: ID_OPEN. Translation of this menu aborted." +
                                     suffix},
            Log(app));
    }
    app.output.rows.clear();
    {
        // A root item that differs ends the whole alignment; the menu is then not marked modified.
        CMenuResource m(0, Piece("IDR_BAR"));
        // The items hang directly below the root, so there is no inner popup at which the mismatch
        // could stop. Nothing is taken over, which is why the menu stays unmodified although one
        // message is logged.
        m.AddItem(Piece("ID_A"), Piece("&A"));
        CMenuResource fr(0, Piece("IDR_BAR"));
        fr.AddItem(Piece("ID_B"), Piece("&B"));
        CTestUpdateList list;
        m.Align(fr, list, false);
        EXPECT_FALSE(m.IsModified());
        EXPECT_EQ(1u, Log(app).size());
    }
}

TEST(MenuAlign, IdsIgnoreCaseAndReportingCanBeOff) {
    CTestApp app;
    // With this value the surplus item added below must not be logged, whereas the same kind of
    // difference produces a message in the previous test. The empty log is thus the effect of the
    // setting and not of a missing difference.
    app.fakeSettings.values["Translating"] = "000";
    auto m = BuildMenu("IDR_MAIN", FileEdit());
    auto lower = French();
    for (auto& p : lower)
        for (auto& i : p.items)
            for (char& c : i.id)
                c = char(std::tolower(c));
    lower[1].items.push_back({"id_more", "&Plus"});
    auto fr = BuildMenu("IDR_MAIN", lower, "fr.rc");
    CTestUpdateList list;
    m->Align(*fr, list, false);
    // All 8 parts are taken over although every id of the translation is in lower case, so the id
    // comparison made by Align ignores case.
    EXPECT_EQ(8, list.takenOverCount);
    EXPECT_TRUE(Log(app).empty());
}

TEST(MenuUpdate, ShiftedPartsAreLeveragedAndTranslationsKept) {
    CTestApp app;
    CFakeMemory memory;
    memory.units["&Save"] = "&Enregistrer";
    auto previous = BuildMenu("IDR_MAIN", FileEdit());
    // T0, T1 and T2 mark the old ID_NEW, ID_OPEN and ID_EXIT, so a target found later tells which
    // old part it came from.
    for (std::size_t i = 0; i < 3; ++i)
        PartAt(*previous, 0, i).ApplyUpdate(CAppRun(), Piece("T" + std::to_string(i)));
    auto specs = FileEdit();
    // The insertion gives New, Save, Open, Exit against the old New, Open, Exit. Parts are
    // compared position by position, so only index 0 still meets its own id. ID_OPEN, now at 2,
    // does not get its old T1.
    specs[0].items.insert(specs[0].items.begin() + 1, {"ID_SAVE", "&Save"});
    auto current = BuildMenu("IDR_MAIN", specs);
    // This part sits at index 3, where the previous popup has no item at all; its existing
    // translation must survive that too.
    PartAt(*current, 0, 3).ApplyUpdate(CAppRun(), Piece("mine"));
    CTestUpdate update(&memory);
    current->UpdateFrom(*previous, update);
    EXPECT_EQ("T0", Target(PartAt(*current, 0, 0)));
    EXPECT_EQ("&Enregistrer", Target(PartAt(*current, 0, 1))) << "new id at the old place: leveraged";
    EXPECT_EQ("", Target(PartAt(*current, 0, 2)))
        << "ID_OPEN meets the old ID_EXIT: leveraged, nothing known";
    EXPECT_EQ("mine", Target(PartAt(*current, 0, 3))) << "translated parts are never changed";
}

TEST(MenuLeverage, LockedItemKeepsPopupTextButOthersLeverage) {
    CTestApp app;
    CFakeMemory memory;
    memory.units["&File"] = "&Datei";
    memory.units["&New"] = "&Neu";
    memory.units["&Open"] = "Ö&ffnen";
    auto m = BuildMenu("IDR_MAIN", FileEdit());
    // Locking this item makes the whole popup count as locked, so &File gets no target although
    // the memory knows one. The lock does not spread to the siblings: &Open is still leveraged.
    PartAt(*m, 0, 0).SetLocked(true);
    m->Leverage(CAppRun(), memory);
    EXPECT_EQ("", Target(PopupAt(*m, 0)));
    EXPECT_EQ("", Target(PartAt(*m, 0, 0)));
    EXPECT_EQ("Ö&ffnen", Target(PartAt(*m, 0, 1)));
}

TEST(MenuQuality, HotkeysAndClashes) {
    CTestApp app;
    CMenuResource m(0, Piece("IDR_Q"));
    CMenuPopup* p = m.BeginPopup(Piece("&File"));
    m.AddItem(Piece("ID_A"), Piece("&Open"));
    m.AddItem(Piece("ID_B"), Piece("&Options"));
    m.AddItem(Piece("ID_C"), Piece("Fish && Chips"));
    m.EndPopup(Piece("END"), TestFiles());
    // The popup's own hotkey is included: F from &File plus O from each of &Open and &Options
    // makes 3.
    EXPECT_EQ(3, p->CountHotkeys()) << "a doubled ampersand is no hotkey";

    CFakeChecker checker;
    checker.menuShortcuts = true;
    m.QualityCheck(checker);
    auto qa = app.output.Texts(OutputPane::QaErrors);
    // No part has a target yet, but the clash is reported for the translated side as well, so
    // untranslated parts take part in that check with their source text.
    ASSERT_EQ(2u, qa.size());
    EXPECT_EQ("Clashing hotkey (O) in original popup menu (Menus: IDR_Q)", qa[0]);
    EXPECT_EQ("Clashing hotkey (O) in translated popup menu (Menus: IDR_Q)", qa[1]);
    // The popup and its three items make 4 calls. The root's name is not sent to the text check.
    EXPECT_EQ(4u, checker.calls.size()) << "one text check per part below the root";

    // Translated so that the hotkeys differ: only the source clash remains.
    app.output.rows.clear();
    // The hotkey of this item becomes P while &Open, still untranslated, keeps O. The translated
    // side no longer clashes; the source texts are unchanged and do.
    static_cast<CMenuPart&>(*p->Children[1]).ApplyUpdate(CAppRun(), Piece("O&ptions"));
    CFakeChecker again;
    again.menuShortcuts = true;
    m.QualityCheck(again);
    EXPECT_EQ(std::vector<std::string>{"Clashing hotkey (O) in original popup menu (Menus: IDR_Q)"},
              app.output.Texts(OutputPane::QaErrors));
}

TEST(MenuQuality, HotkeyFormatForDoubleByteTargets) {
    CTestApp app;
    CMenuResource m(0, Piece("IDR_J"));
    CMenuItem* item = m.AddItem(Piece("ID_A"), Piece("&Open"));
    CFakeChecker checker;
    // The target carries language 0x411 (Japanese), where the hotkey is appended in brackets. The
    // two targets of this test differ in one blank before the bracket, and the one without it is
    // rejected.
    item->ApplyUpdate(CAppRun(), Piece("\x8a\x4a\x82\xad(&O)", "", 0, 1, 0x411));
    m.QualityCheck(checker);
    EXPECT_EQ(std::vector<std::string>{"Invalid Hot Key Format\n (Menus: IDR_J)"},
              app.output.Texts(OutputPane::QaErrors));
    app.output.rows.clear();
    item->ApplyUpdate(CAppRun(), Piece("\x8a\x4a\x82\xad (&O)", "", 0, 1, 0x411));
    m.QualityCheck(checker);
    EXPECT_TRUE(app.output.Texts(OutputPane::QaErrors).empty());
}

TEST(MenuResource, PseudoTranslationSwitchAndWordCountCache) {
    CTestApp app;
    auto m = BuildMenu("IDR_MAIN", FileEdit());
    CFakePseudo pseudo;
    // The two settings differ in their third digit alone. With 0 there the call leaves the menu
    // untouched and unmodified; with 1 the texts are replaced, and the fake puts them in square
    // brackets.
    app.fakeSettings.values["PseudoTranslating"] = "11011110";
    m->PseudoTranslate(pseudo);
    EXPECT_FALSE(m->IsModified());
    EXPECT_EQ("", Target(PartAt(*m, 0, 0)));
    app.fakeSettings.values["PseudoTranslating"] = "11111110";
    m->PseudoTranslate(pseudo);
    EXPECT_EQ("[&New]", Target(PartAt(*m, 0, 0)));

    auto w = BuildMenu("IDR_W", FileEdit());
    const int words = w->GetWordCount(false);
    EXPECT_GT(words, 0);
    // Clearing the modified state must not disturb the word count, so the second reading has to
    // equal the first. The count with argument true must agree with what the root popup computes
    // itself.
    w->SetModified(false);
    EXPECT_EQ(words, w->GetWordCount(false));
    EXPECT_EQ(w->GetRootPopup()->GetWordCount(true), w->GetWordCount(true));
}

TEST(MenuResource, UntranslateKeepsLockedTextsAndConditionalCopyCarriesLock) {
    CTestApp app;
    auto m = BuildMenu("IDR_MAIN", FileEdit());
    PartAt(*m, 0, 0).ApplyUpdate(CAppRun(), Piece("&Neu"));
    PartAt(*m, 0, 1).ApplyUpdate(CAppRun(), Piece("Ö&ffnen"));
    // The lock is set after the target, so Untranslate meets two translated items that differ in
    // their lock: it empties the first and leaves the second.
    PartAt(*m, 0, 1).SetLocked(true);
    m->Untranslate(CAppRun());
    EXPECT_EQ("", Target(PartAt(*m, 0, 0)));
    EXPECT_EQ("Ö&ffnen", Target(PartAt(*m, 0, 1)));

    m->SetLocked(true);
    // The copy takes the lock over to its root but none of the popups and items, hence 0 items. It
    // is returned through a more general pointer, so the cast also checks that the copy is a menu
    // again.
    auto copy = m->CreateConditionalCopy();
    ASSERT_TRUE(copy);
    auto* cm = dynamic_cast<CMenuResource*>(copy.get());
    ASSERT_TRUE(cm);
    EXPECT_EQ(0, cm->GetItemCount());
    EXPECT_TRUE(cm->GetRootPopup()->IsLocked());
}
