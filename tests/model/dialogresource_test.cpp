/*
 * Builds small dialogs in memory and checks how their texts, flags and coordinates change when
 * they are translated from a memory, updated from an earlier version, aligned with a translated
 * dialog or checked for quality. Dialogs usually come from MakeDialog and get their controls from
 * AddControl; one operation then runs against fakes that record lookups, additions and findings.
 * Messages are read back from the panes of CTestApp, which is why it is set up before the
 * operation runs. Many reports depend on a settings string or a checker switch, so several tests
 * run the same operation with the switch off and then on. The panes and counters add up over such
 * runs unless a test clears them.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "model/dialogresource.h"
#include "model/textfit.h"
#include "model/update.h"
#include "resfakes.h"
#include "tests/support/fakes.h"
#include "textfakes.h"

namespace {

// The caption, font name and font size all have source texts, so they enter into the totals below:
// the caption adds one word to word counts, and all three add to the number of texts taken over by
// Align. The identifier carries a file position, and log messages name that file.
std::unique_ptr<CDialogResource> MakeDialog(const std::string& id = "IDD_T") {
    auto d = std::make_unique<CDialogResource>(0, Piece(id, "/d/app.rc", 1));
    d->GetCaption().GetSource() = Piece("Settings");
    d->GetFontName().GetSource() = Piece("MS Sans Serif");
    d->GetFontSize().GetSource() = Piece("8");
    SetCoords(d->GetCoordinates(), 0, 0, 200, 100);
    return d;
}

// --- hooks ---

TEST(DialogResource, FlagsSummariseCaptionAndControls) {
    CTestApp app;
    auto d = MakeDialog();
    AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 10, 10);
    d->GetCaption().SetTarget(CAppRun(), Piece("Einstellungen"));
    d->UpdateFlags();
    // The dialog's flags are gathered from its parts, so opposite bits can stand together: the
    // caption gives Translated, the control Untranslated.
    EXPECT_EQ(d->GetFlags().GetBits(), DWORD(Translated | Untranslated));
    d->GetItem(0)->GetText().SetLocked(true);
    d->UpdateFlags();
    // Locking the control takes Untranslated away although it still has no target: a locked text
    // does not count as open work.
    EXPECT_EQ(d->GetFlags().GetBits(), DWORD(Translated | Locked));
}

TEST(DialogResource, WordCountIsCachedWhileNotModified) {
    CTestApp app;
    auto d = MakeDialog();
    AddControl(*d, "LTEXT", "IDC_A", "First name", 0, 0, 10, 10);
    EXPECT_EQ(d->GetWordCount(false), 3);
    // Writing to the source directly does not mark the dialog as modified, so the cached count
    // goes stale: 3 is still returned for what are now four words, "Settings" plus "Your first
    // name". Passing true forces a new count.
    d->GetItem(0)->GetText().GetSource() = Piece("Your first name");
    EXPECT_EQ(d->GetWordCount(false), 3); // cached
    EXPECT_EQ(d->GetWordCount(true), 4);
    d->SetModified(true);
    EXPECT_EQ(d->GetWordCount(false), 4);
    d->GetItem(0)->GetText().GetSource() = Piece("Name");
    EXPECT_EQ(d->GetWordCount(false), 2); // modified: computed every time
    EXPECT_EQ(d->GetItemCount(), 1);
}

TEST(DialogResource, FinalizeLeavesUntranslatedControls) {
    CTestApp app;
    auto d = MakeDialog();
    CDialogItem* done = AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 10, 10);
    CDialogItem* open = AddControl(*d, "LTEXT", "IDC_B", "City", 0, 20, 10, 10);
    Translate(*done, "Nom");
    d->SetFinalized(true);
    EXPECT_TRUE(done->IsFinalized());
    EXPECT_FALSE(open->IsFinalized());
    // The caption was never translated either, yet it is finalized; being skipped for want of a
    // translation applies to the controls here.
    EXPECT_TRUE(d->GetCaption().IsFinalized());
    EXPECT_TRUE(d->IsModified());
}

// The copy is a shell for the same identifier: it has no controls and an empty, locked caption,
// but keeps the translated frame, whose width of 250 differs from the source's 200 so that a fall
// back to the source would show.
TEST(DialogResource, ConditionalCopyOfALockedDialog) {
    CTestApp app;
    auto d = MakeDialog();
    AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 10, 10);
    d->GetCoordinates().SetTranslated(Coords(0, 0, 250, 100));
    d->SetLocked(true);
    auto copy = d->CreateConditionalCopy();
    // The copy is returned as a more general type, so the cast also checks that a dialog was made.
    // The assertion stops the test before a null pointer is used.
    auto* dialog = dynamic_cast<CDialogResource*>(copy.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetItemCount(), 0);
    EXPECT_TRUE(dialog->GetCaption().IsLocked());
    EXPECT_TRUE(dialog->GetCaption().IsEmpty());
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(dialog->GetCoordinates().GetTranslated().GetWidthValue(), 250);
    EXPECT_TRUE(dialog->GetIdentifier().MatchesPiece(d->GetIdentifier()));
}

TEST(DialogResource, NumberingGivesControlsRunningNumbers) {
    CTestApp app;
    auto d = MakeDialog();
    for (int i = 0; i < 3; ++i)
        AddControl(*d, "LTEXT", "IDC_" + std::to_string(i), "Text", 0, i * 10, 10, 10, "", "");
    // The second control's statement gave only x and y.
    CDialogItem* xy = d->GetItem(1);
    // Empty width and height pieces stand for values the statement left out. The numbering pass
    // must leave them that way, which IsXYOnly confirms afterwards.
    xy->GetCoordinates().SetValues(Piece("5", "/d/app.rc", 7, 20), Piece("6", "/d/app.rc", 7, 23), Piece(""),
                                   Piece(""));
    CItemCounters counters;
    counters.dialogControls = 20;
    d->NumberItems(counters);
    EXPECT_EQ(d->GetItem(0)->GetItemNumber(), 20);
    EXPECT_EQ(d->GetItem(1)->GetItemNumber(), 21);
    EXPECT_EQ(d->GetItem(2)->GetItemNumber(), 22);
    // The counter is passed on from dialog to dialog and ends at the next free number: 20 to 22
    // are used, so 23 remains.
    EXPECT_EQ(counters.dialogControls, 23);
    EXPECT_TRUE(xy->GetCoordinates().IsXYOnly());
    EXPECT_FALSE(d->IsModified());
    // Numbering fills the word count cache on the way, with one word for the caption and one for
    // each of the three controls, and does so without marking the dialog as modified.
    EXPECT_EQ(d->GetCachedWordCount(), 4);
}

TEST(DialogResource, EmptyQuotedCaptionIsLocked) {
    CTestApp app;
    CFakeProject project(0x409, 0x407);
    CDialogResource d(0, Piece("IDD_EMPTY"));
    // The source is two quote characters, not an empty piece. EndDefinition is the step that
    // recognises this and locks the caption, so it must run before the flags are looked at.
    d.GetCaption().GetSource() = Piece("\"\"");
    d.EndDefinition(Piece("END"));
    EXPECT_TRUE(d.GetCaption().IsLocked());
    CItemCounters counters;
    d.NumberItems(counters);
    EXPECT_EQ(d.GetFlags().GetBits(), DWORD(Locked));
    CFakePseudo pseudo;
    d.PseudoTranslate(pseudo);
    CFakeMemory memory;
    // The memory does hold a match for the quoted empty text, so a caption left untranslated shows
    // that the lock held, not that nothing was found.
    memory.units["\"\""] = "x";
    d.Leverage(CAppRun(), memory);
    EXPECT_FALSE(d.GetCaption().IsTranslated());
    // A written caption stays open.
    CDialogResource named(0, Piece("IDD_NAMED"));
    named.GetCaption().GetSource() = Piece("\"About\"");
    named.EndDefinition(Piece("END"));
    EXPECT_FALSE(named.GetCaption().IsLocked());
}

TEST(DialogResource, LeveragePseudoTranslateReplacementsAndMemory) {
    CTestApp app;
    CFakeProject project(0x409, 0x407);
    auto d = MakeDialog();
    d->GetCaption().GetSource() = Piece("Settings", "/d/app.rc", 2, 10);
    CDialogItem* a = AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 10, 10);
    a->GetText().GetSource() = Piece("Name", "/d/app.rc", 3, 12);
    CFakeMemory memory;
    memory.units["Settings"] = "Einstellungen";
    memory.units["Name"] = "Name:";
    // The memory also offers a size. Leveraging the control's text applies it to the translated
    // coordinates, so the width goes from 10 to 30.
    memory.newWidth = "30";
    memory.newHeight = "12";
    EXPECT_TRUE(d->Leverage(CAppRun(), memory));
    // The caption is looked up before the controls, and each lookup passes the kind of text.
    // AddToMemory and AddReplacements below keep the same order.
    EXPECT_EQ(memory.lookups, std::vector<int>({TextDialogCaption, TextDialogItem}));
    EXPECT_EQ(a->GetText().GetTarget().GetText(), "Name:");
    EXPECT_EQ(a->GetCoordinates().GetTranslated().GetWidthValue(), 30);

    d->AddToMemory(memory);
    ASSERT_EQ(memory.added.size(), 2u);
    EXPECT_EQ(memory.added[0].kind, TextDialogCaption);
    EXPECT_EQ(memory.added[1].kind, TextDialogItem);

    CFakeReplacements set;
    d->AddReplacements(set);
    EXPECT_EQ(set.texts, std::vector<std::string>({"Einstellungen", "Name:"}));

    // Removes the leveraged targets first, so the bracketed texts below must come from the pseudo
    // translation, which builds them from the source: "[Name]", not "[Name:]".
    d->Untranslate(CAppRun());
    EXPECT_FALSE(a->IsTranslated());
    CFakePseudo pseudo;
    d->PseudoTranslate(pseudo);
    EXPECT_EQ(d->GetCaption().GetTarget().GetText(), "[Settings]");
    EXPECT_EQ(a->GetText().GetTarget().GetText(), "[Name]");
}

TEST(DialogResource, UntranslatedControlsReachOnlyAGlossary) {
    CTestApp app;
    auto d = MakeDialog();
    CDialogItem* open = AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 40, 10);
    AddControl(*d, "LTEXT", "IDC_B", "", 0, 20, 40, 10);
    CFakeMemory memory;
    open->AddToMemory(memory);
    EXPECT_TRUE(memory.added.empty());
    // An ordinary memory wants pairs and refuses a control without a target; a glossary accepts
    // the source alone. Of the three texts in the dialog the empty one is still left out, which
    // leaves two.
    memory.glossary = true;
    d->AddToMemory(memory); // the caption and the control with text
    ASSERT_EQ(memory.added.size(), 2u);
    EXPECT_EQ(memory.added[1].source, "Name");
}

TEST(DialogResource, CountHotkeys) {
    auto d = MakeDialog();
    AddControl(*d, "PUSHBUTTON", "A", "&Open", 0, 0, 1, 1);
    AddControl(*d, "PUSHBUTTON", "B", "Close", 0, 0, 1, 1);
    // A doubled ampersand shows a literal one and sets no hotkey, so this text counts once, for
    // the x. With "&Open" that makes 2; "Close" adds nothing.
    AddControl(*d, "PUSHBUTTON", "C", "Save && E&xit", 0, 0, 1, 1);
    EXPECT_EQ(d->CountHotkeys(), 2);
}

// --- matching of two versions ---

TEST(DialogMatch, ScoreComparesStructure) {
    auto a = MakeDialog();
    auto b = MakeDialog();
    AddControl(*a, "PUSHBUTTON", "IDOK", "OK", 0, 0, 1, 1);
    AddControl(*a, "LTEXT", "IDC_A", "Name", 0, 0, 1, 1);
    // Differs from the first dialog's LTEXT in statement form, text, position and order, yet the
    // score stays at 0xF0: a CONTROL of class Static is the same kind of control, and the ids
    // agree.
    AddControl(*b, "CONTROL", "IDC_A", "Nom", 5, 5, 1, 1, "\"Static\"");
    AddControl(*b, "PUSHBUTTON", "IDOK", "OK", 0, 0, 1, 1);
    EXPECT_EQ(a->GetMatchScore(*b, TestFiles()), 0xF0);
    auto c = MakeDialog();
    AddControl(*c, "PUSHBUTTON", "IDCANCEL", "OK", 0, 0, 1, 1);
    AddControl(*c, "LTEXT", "IDC_A", "Name", 0, 0, 1, 1);
    // One control with another id, IDCANCEL for IDOK, costs 0x10. Changing the font name below
    // costs nothing further.
    EXPECT_EQ(a->GetMatchScore(*c, TestFiles()), 0xE0);
    c->GetFontName().GetSource() = Piece("Tahoma");
    EXPECT_EQ(a->GetMatchScore(*c, TestFiles()), 0xE0);
    auto other = MakeDialog("IDD_OTHER");
    // Another dialog id and no controls at all still give a score well above zero, so a score by
    // itself does not mean that two dialogs belong together.
    EXPECT_EQ(a->GetMatchScore(*other, TestFiles()), 0xB0);
}

TEST(DialogMatch, PairDialogItemsInvertsForTheSmallerGroup) {
    auto d = MakeDialog();
    CDialogItem* a0 = AddControl(*d, "PUSHBUTTON", "B", "Go", 100, 10, 20, 10);
    CDialogItem* b0 = AddControl(*d, "PUSHBUTTON", "B", "Go", 10, 12, 20, 10);
    CDialogItem* b1 = AddControl(*d, "PUSHBUTTON", "B", "Go", 200, 10, 20, 10);
    CDialogItem* b2 = AddControl(*d, "PUSHBUTTON", "B", "Go", 101, 10, 20, 10);
    std::vector<int> partners;
    float cost = CDialogResource::PairDialogItems({a0}, {b0, b1, b2}, partners);
    // For each control of the first group, partners holds the index of its match in the second.
    // The control at x 100 goes to the one at x 101, and the cost is that distance of 1.
    EXPECT_EQ(partners, std::vector<int>({2}));
    EXPECT_FLOAT_EQ(cost, 1.0f);
    cost = CDialogResource::PairDialogItems({b0, b1, b2}, {a0}, partners);
    // The result is still indexed by the first group when that is the larger one: the two controls
    // without a partner get -1, and the third points to index 0.
    EXPECT_EQ(partners, std::vector<int>({-1, -1, 0}));
}

TEST(DialogUpdate, MovedControlTakesItsTranslation) {
    CTestApp app;
    app.fakeSettings.values["Updating"] = "01111111111";
    CFakeProject project(0x409, 0x407);
    auto previous = MakeDialog();
    CDialogItem* old = AddControl(*previous, "PUSHBUTTON", "IDOK", "OK", 10, 10, 50, 14);
    Translate(*old, "Gut");
    // The translator widened the button from 50 to 60 at its old place. The update has to combine
    // that width with the new version's position, giving x 30 and width 60.
    old->GetCoordinates().SetTranslated(Coords(10, 10, 60, 14));
    previous->GetCaption().SetTarget(CAppRun(), Piece("Einstellungen"));
    auto current = MakeDialog();
    CDialogItem* moved = AddControl(*current, "PUSHBUTTON", "IDOK", "OK", 30, 40, 50, 14);
    CFakeMemory memory;
    CTestUpdate update(&memory);
    current->UpdateFrom(*previous, update);
    EXPECT_EQ(moved->GetText().GetTarget().GetText(), "Gut");
    EXPECT_EQ(moved->GetCoordinates().GetTranslated().GetWidthValue(), 60); // width taken over
    EXPECT_EQ(moved->GetCoordinates().GetTranslated().GetXValue(), 30);     // position kept
    EXPECT_EQ(current->GetCaption().GetTarget().GetText(), "Einstellungen");
    // The caption and the button. The log stays empty even though reporting is switched on,
    // because a single pair leaves no doubt about the match.
    EXPECT_EQ(update.updateList.takenOverCount, 2);
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());
    EXPECT_TRUE(current->IsModified());
}

TEST(DialogUpdate, SwappedButtonsFollowTheSmallestDistance) {
    CTestApp app;
    CFakeProject project(0x409, 0x407);
    auto previous = MakeDialog();
    Translate(*AddControl(*previous, "PUSHBUTTON", "IDC_GO", "Go", 10, 10, 40, 14), "Los links");
    Translate(*AddControl(*previous, "PUSHBUTTON", "IDC_GO", "Go", 100, 10, 40, 14), "Los rechts");
    auto current = MakeDialog();
    // The two buttons share id and text and are listed in reverse order, so position alone tells
    // them apart: 101, 12 lies next to the old 100, 10. Pairing them in order of appearance would
    // swap the translations.
    CDialogItem* right = AddControl(*current, "PUSHBUTTON", "IDC_GO", "Go", 101, 12, 40, 14);
    CDialogItem* left = AddControl(*current, "PUSHBUTTON", "IDC_GO", "Go", 11, 12, 40, 14);
    CFakeMemory memory;
    CTestUpdate update(&memory);
    current->UpdateFrom(*previous, update);
    EXPECT_EQ(right->GetText().GetTarget().GetText(), "Los rechts");
    EXPECT_EQ(left->GetText().GetTarget().GetText(), "Los links");
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty()); // switch off

    app.fakeSettings.values["Updating"] = "01111111111";
    // A fresh dialog is needed because the first one already holds its translations. The pairing
    // is the same as before; with the setting on it is now also logged.
    auto again = MakeDialog();
    AddControl(*again, "PUSHBUTTON", "IDC_GO", "Go", 101, 12, 40, 14);
    AddControl(*again, "PUSHBUTTON", "IDC_GO", "Go", 11, 12, 40, 14);
    again->UpdateFrom(*previous, update);
    EXPECT_EQ(
        app.output.Texts(OutputPane::Log),
        std::vector<std::string>({"Dialog IDD_T in file /d/app.rc: possible inconsistent control matching"}));
}

TEST(DialogUpdate, EmptyTextsAndNewControls) {
    CTestApp app;
    CFakeProject project(0x409, 0x407);
    auto previous = MakeDialog();
    // Gives an empty source a target on purpose. The update must not carry "x" over: the new
    // control ends with an empty target, marked as translated and equal to its source.
    Translate(*AddControl(*previous, "LTEXT", "IDC_STATIC", "", 0, 0, 10, 10), "x");
    auto current = MakeDialog();
    CDialogItem* empty = AddControl(*current, "LTEXT", "IDC_STATIC", "", 0, 0, 10, 10);
    CDialogItem* added = AddControl(*current, "LTEXT", "IDC_NEW", "Street", 0, 20, 10, 10);
    CDialogItem* exact = AddControl(*current, "LTEXT", "IDC_OLD", "City", 0, 40, 10, 10);
    Translate(*AddControl(*previous, "LTEXT", "IDC_OLD", "City", 0, 40, 10, 10), "Stadt");
    // Has no counterpart in the current version, so its translation has nowhere to go and must not
    // end up on the new control, which is filled from the memory instead.
    Translate(*AddControl(*previous, "LTEXT", "IDC_GONE", "Gone", 0, 60, 10, 10), "Weg");
    CFakeMemory memory;
    memory.units["Street"] = "Strasse";
    CTestUpdate update(&memory);
    current->UpdateFrom(*previous, update);
    EXPECT_TRUE(empty->GetText().TestFlags(Translated | SourceEqualsTarget));
    EXPECT_EQ(empty->GetText().GetTarget().GetText(), "");
    EXPECT_EQ(added->GetText().GetTarget().GetText(), "Strasse");
    EXPECT_TRUE(added->IsLeveraged());
    EXPECT_EQ(exact->GetText().GetTarget().GetText(), "Stadt");
    EXPECT_EQ(update.coordinateCount, 8); // dialog frame and the unchanged control, 4 values each
}

// A translator's layout of a control survives an update that leaves the control as it was, whether its
// text is untranslated (and leveraged anew) or empty; a control never laid out still takes its size
// from the memory.
TEST(DialogUpdate, UntranslatedAndTextlessControlsKeepTheirLayout) {
    CTestApp app;
    CFakeProject project(0x409, 0x407);
    using Values = std::array<int, 4>;
    struct Case {
        const char* keyword;
        const char* id;
        const char* text;
        Values source;
        // No value means that the control was never laid out, which is the one case here where the
        // memory's size may be applied.
        std::optional<Values> layout; // the previous version's translated coordinates
        Values expected;
        const char* target;
    };
    // The third and fourth cases both find their text in the memory, which offers 80 by 14. The
    // label keeps its laid-out 46 by 8, while Cancel, having no layout, becomes 80 by 14 at its
    // own 145, 60. The first has no match in the memory, so its target stays empty.
    const std::vector<Case> cases = {
        {"DEFPUSHBUTTON", "IDOK", "OK", {90, 60, 50, 14}, Values{90, 60, 54, 14}, {90, 60, 54, 14}, ""},
        {"EDITTEXT", "IDC_NAME", "", {55, 8, 100, 12}, Values{57, 8, 100, 12}, {57, 8, 100, 12}, ""},
        {"LTEXT", "IDC_LABEL", "Name:", {10, 10, 40, 8}, Values{10, 10, 46, 8}, {10, 10, 46, 8}, "Nom :"},
        {"PUSHBUTTON", "IDCANCEL", "Cancel", {145, 60, 50, 14}, std::nullopt, {145, 60, 80, 14}, "Annuler"},
    };
    auto previous = MakeDialog();
    auto current = MakeDialog();
    std::vector<CDialogItem*> updated;
    for (const Case& c : cases) {
        const auto [x, y, w, h] = c.source;
        CDialogItem* old = AddControl(*previous, c.keyword, c.id, c.text, x, y, w, h);
        if (c.layout)
            old->GetCoordinates().SetTranslated(
                Coords((*c.layout)[0], (*c.layout)[1], (*c.layout)[2], (*c.layout)[3]));
        // Filled in the order of the cases, so one index serves both lists below. Source
        // coordinates are the same in both versions, so none of these controls has moved.
        updated.push_back(AddControl(*current, c.keyword, c.id, c.text, x, y, w, h));
    }
    CFakeMemory memory;
    memory.units = {{"Name:", "Nom :"}, {"Cancel", "Annuler"}};
    memory.newWidth = "80";
    memory.newHeight = "14";
    CTestUpdate update(&memory);
    current->UpdateFrom(*previous, update);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CTransCoord& coords = updated[i]->GetCoordinates();
        // Stops the test here if there are no translated coordinates, before they are read.
        ASSERT_TRUE(coords.HasTranslated()) << cases[i].id;
        const CCoordinates& at = coords.GetTranslated();
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        EXPECT_EQ((Values{at.GetXValue(), at.GetYValue(), at.GetWidthValue(), at.GetHeightValue()}),
                  cases[i].expected)
            << cases[i].id;
        EXPECT_EQ(updated[i]->GetText().GetTarget().GetText(), cases[i].target) << cases[i].id;
    }
}

TEST(DialogAlign, TranslationsAndCoordinatesAreTakenOver) {
    CTestApp app;
    auto source = MakeDialog();
    CDialogItem* name = AddControl(*source, "LTEXT", "IDC_NAME", "Name", 10, 10, 40, 10);
    CDialogItem* ok = AddControl(*source, "PUSHBUTTON", "IDOK", "OK", 10, 30, 40, 14);
    // In the dialog aligned with, the translations stand as source texts, and Align turns them
    // into targets of the first dialog. The controls come in another order and one uses the
    // CONTROL form, so they have to be matched by id and kind.
    auto translated = MakeDialog();
    translated->GetCaption().GetSource() = Piece("Einstellungen");
    SetCoords(translated->GetCoordinates(), 0, 0, 240, 100);
    AddControl(*translated, "PUSHBUTTON", "IDOK", "Gut", 10, 30, 50, 14);
    AddControl(*translated, "CONTROL", "IDC_NAME", "Name:", 12, 10, 60, 10, "\"Static\"");
    CTestUpdateList counts;
    source->Align(*translated, counts, false);
    EXPECT_EQ(source->GetCaption().GetTarget().GetText(), "Einstellungen");
    EXPECT_EQ(name->GetText().GetTarget().GetText(), "Name:");
    EXPECT_EQ(name->GetCoordinates().GetTranslated().GetWidthValue(), 60);
    EXPECT_EQ(ok->GetText().GetTarget().GetText(), "Gut");
    EXPECT_EQ(source->GetCoordinates().GetTranslated().GetWidthValue(), 240);
    EXPECT_EQ(counts.takenOverCount, 5); // caption, font name, font size, two controls
    EXPECT_TRUE(source->IsModified());

    // Already translated texts keep their targets unless overwriting.
    auto second = MakeDialog();
    SetCoords(second->GetCoordinates(), 0, 0, 300, 100);
    AddControl(*second, "PUSHBUTTON", "IDOK", "Okay", 10, 30, 50, 14);
    AddControl(*second, "LTEXT", "IDC_NAME", "Vorname:", 12, 10, 60, 10);
    second->GetCaption().GetSource() = Piece("Optionen");
    // With targets already present this run changes neither texts nor coordinates: the frame stays
    // at 240 although the other dialog is 300 wide.
    source->Align(*second, counts, false);
    EXPECT_EQ(ok->GetText().GetTarget().GetText(), "Gut");
    EXPECT_EQ(source->GetCaption().GetTarget().GetText(), "Einstellungen");
    EXPECT_EQ(source->GetCoordinates().GetTranslated().GetWidthValue(), 240);
    // The third character of this setting allows overwriting, so the same call now replaces
    // captions, control texts and coordinates alike.
    app.fakeSettings.values["Translating"] = "001";
    source->Align(*second, counts, false);
    EXPECT_EQ(ok->GetText().GetTarget().GetText(), "Okay");
    EXPECT_EQ(source->GetCaption().GetTarget().GetText(), "Optionen");
    EXPECT_EQ(source->GetCoordinates().GetTranslated().GetWidthValue(), 300);
}

TEST(DialogAlign, CoordinatesOnly) {
    CTestApp app;
    auto source = MakeDialog();
    CDialogItem* ok = AddControl(*source, "PUSHBUTTON", "IDOK", "OK", 10, 30, 40, 14);
    Translate(*ok, "Gut");
    ok->GetCoordinates().SetTranslated(Coords(10, 30, 45, 14));
    auto resized = MakeDialog();
    resized->GetCaption().GetSource() = Piece("Anders");
    AddControl(*resized, "PUSHBUTTON", "IDOK", "Something else", 10, 30, 70, 14);
    CTestUpdateList counts;
    // The last argument limits the alignment to coordinates: the differing caption and button text
    // are ignored and nothing counts as taken over. An existing translated width is replaced, from
    // 45 to 70, without the overwrite setting.
    source->Align(*resized, counts, true);
    EXPECT_EQ(ok->GetText().GetTarget().GetText(), "Gut");
    EXPECT_FALSE(source->GetCaption().IsTranslated());
    EXPECT_EQ(ok->GetCoordinates().GetTranslated().GetWidthValue(), 70);
    EXPECT_EQ(counts.takenOverCount, 0);
    // Four values each for the frame and the button are compared; of these only the button's width
    // differs.
    EXPECT_EQ(counts.comparedCount, 8);
    EXPECT_EQ(counts.changedCount, 1);
}

TEST(DialogAlign, UnmatchedControlsAreReported) {
    CTestApp app;
    auto source = MakeDialog();
    source->SetNumber(4);
    // The keyword's trailing blanks are deliberate: they must not show in the log line expected
    // below.
    AddControl(*source, "PUSHBUTTON  ", "IDC_MISSING", "Help", 10, 50, 40, 14);
    AddControl(*source, "PUSHBUTTON", "IDC_ONE", "One", 10, 70, 40, 14);
    auto translated = MakeDialog();
    AddControl(*translated, "LTEXT ", "IDC_NEW", "Neu", 0, 0, 40, 10);
    AddControl(*translated, "PUSHBUTTON", "IDC_ONE", "Eins", 10, 70, 40, 14);
    // A second button with the same id, for which the source dialog has only one. The one at 10,
    // 70 matches exactly, so this one at 60, 70 is left over.
    AddControl(*translated, "PUSHBUTTON", "IDC_ONE", "Eins", 60, 70, 40, 14);
    CTestUpdateList counts;
    source->Align(*translated, counts, false);
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty()); // switch off
    EXPECT_TRUE(app.output.Texts(OutputPane::QaErrors).empty());

    // The first character turns on reports of unmatched controls; the first run above had them and
    // stayed silent.
    app.fakeSettings.values["Translating"] = "100";
    auto again = MakeDialog();
    again->SetNumber(4);
    AddControl(*again, "PUSHBUTTON  ", "IDC_MISSING", "Help", 10, 50, 40, 14);
    AddControl(*again, "PUSHBUTTON", "IDC_ONE", "One", 10, 70, 40, 14);
    again->Align(*translated, counts, false);
    EXPECT_EQ(app.output.Texts(OutputPane::Log),
              std::vector<std::string>(
                  {"Can not find PUSHBUTTON with ID: IDC_MISSING in translation. (Dialogs: IDD_T)",
                   "PUSHBUTTON with ID: IDC_ONE only found in translation. (Dialogs: IDD_T)"}));
    // The leftover IDC_ONE, whose id the source dialog does have, went to the log; IDC_NEW, whose
    // id it lacks, counts as a quality finding. The comparison is exact, including the blank that
    // belongs to the keyword.
    EXPECT_EQ(
        app.output.Texts(OutputPane::QaErrors),
        std::vector<std::string>({"LTEXT  with ID: IDC_NEW only found in translation. (Dialogs: IDD_T)"}));
    EXPECT_EQ(app.qaCounters[11], 1);
    EXPECT_EQ(again->GetItem(1)->GetText().GetTarget().GetText(), "Eins");
}

TEST(DialogAlign, InconsistentMatchingIsLoggedWhenSwitchedOn) {
    CTestApp app;
    // The second character turns on the report about doubtful matches. It changes only what is
    // logged: the texts still go to the nearest control, 12 to 10 and 102 to 100.
    app.fakeSettings.values["Translating"] = "010";
    auto source = MakeDialog();
    AddControl(*source, "PUSHBUTTON", "IDC_GO", "Go", 10, 10, 40, 14);
    AddControl(*source, "PUSHBUTTON", "IDC_GO", "Go", 100, 10, 40, 14);
    auto translated = MakeDialog();
    AddControl(*translated, "PUSHBUTTON", "IDC_GO", "Los", 102, 10, 40, 14);
    AddControl(*translated, "PUSHBUTTON", "IDC_GO", "Geh", 12, 10, 40, 14);
    CTestUpdateList counts;
    source->Align(*translated, counts, false);
    EXPECT_EQ(source->GetItem(0)->GetText().GetTarget().GetText(), "Geh");
    EXPECT_EQ(source->GetItem(1)->GetText().GetTarget().GetText(), "Los");
    EXPECT_EQ(
        app.output.Texts(OutputPane::Log),
        std::vector<std::string>({"Dialog IDD_T in file /d/app.rc: possible inconsistent control matching"}));
}

// --- quality checks ---

class DialogQuality : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the app is there before the
    // checker and the dialog and outlives both.
    CTestApp app;
    CMeasurerGuard measurer;
    CFakeChecker checker;
    std::unique_ptr<CDialogResource> d = MakeDialog();
    std::vector<std::string> Findings() const { return app.output.Texts(OutputPane::QaErrors); }
};

TEST_F(DialogQuality, CheckerIsAskedForEveryText) {
    AddControl(*d, "LTEXT", "IDC_A", "Name", 0, 0, 40, 10)->SetItemNumber(17);
    d->SetNumber(3);
    d->QualityCheck(checker);
    EXPECT_EQ(checker.Kinds(), std::vector<std::string>({"text", "text", "length"}));
    // A key is made of the dialog's number, the item's number and the type. The caption uses item
    // number 0, the control its own 17, so a finding can lead back to the exact text.
    EXPECT_EQ(checker.calls[0].key, CResourceKey(3, 0, TypeDialog));
    EXPECT_EQ(checker.calls[1].key, CResourceKey(3, 17, TypeDialog));
    EXPECT_EQ(checker.calls[2].limit, 256);
    EXPECT_EQ(checker.calls[1].suffix, " (Dialogs: IDD_T)");
    EXPECT_TRUE(Findings().empty());
}

TEST_F(DialogQuality, TruncatedText) {
    // A width of 8 is too narrow for the text, while "Cancel" fits its 40, so exactly one control
    // is reported once the switch is on.
    AddControl(*d, "PUSHBUTTON", "IDOK", "OK", 0, 0, 8, 14);
    AddControl(*d, "PUSHBUTTON", "IDCANCEL", "Cancel", 0, 20, 40, 14);
    d->QualityCheck(checker);
    EXPECT_TRUE(Findings().empty()); // switch off
    checker.truncatedText = true;
    d->QualityCheck(checker);
    EXPECT_EQ(Findings(), std::vector<std::string>({"Control (IDOK) has truncated text, in dialog IDD_T"}));
}

TEST_F(DialogQuality, HotkeyClashes) {
    checker.dialogHotkeys = true;
    Translate(*AddControl(*d, "PUSHBUTTON", "A", "&Open", 0, 0, 40, 14), "&Ouvrir");
    Translate(*AddControl(*d, "PUSHBUTTON", "B", "&Print", 0, 20, 40, 14), "&Options");
    // Together with the next control this guards against mixing languages: the source here has
    // hotkey A and the next target has A too, but neither language has it twice. The one clash is
    // O, in the first two targets.
    Translate(*AddControl(*d, "PUSHBUTTON", "C", "&Alpha", 0, 40, 40, 14), "Alpha");
    Translate(*AddControl(*d, "PUSHBUTTON", "D", "Beta", 0, 60, 40, 14), "&Aleph");
    d->QualityCheck(checker);
    EXPECT_EQ(Findings(),
              std::vector<std::string>({"Clashing hotkey (O) in translated dialog (Dialogs: IDD_T)"}));

    // Source clashes are reported unless errors of the source files are not wanted.
    auto e = MakeDialog("IDD_S");
    AddControl(*e, "PUSHBUTTON", "A", "&Save", 0, 0, 40, 14);
    AddControl(*e, "PUSHBUTTON", "B", "&Skip", 0, 20, 40, 14);
    checker.sourceOnly = true;
    e->QualityCheck(checker);
    checker.noSourceErrors = true;
    e->QualityCheck(checker);
    // Findings add up over the checks: one from the translated dialog and one from the first check
    // of this dialog. The check with noSourceErrors set adds none.
    EXPECT_EQ(Findings().size(), 2u);
    EXPECT_EQ(Findings()[1], "Clashing hotkey (S) in original dialog (Dialogs: IDD_S)");
}

TEST_F(DialogQuality, HotkeyFormatForDoubleByteTargets) {
    CFakeProject project(0x409, 0x411);
    // Hides the fixture's checker for the rest of this test, so switches set here do not touch the
    // other one. It has to come after the project to pick up its languages.
    CFakeChecker checker; // checks in the project's languages
    checker.dialogHotkeys = true;
    checker.noSourceErrors = true;
    // Only a shown text can carry a hotkey of the wrong form: empty texts are not checked.
    struct Case {
        const char* keyword;
        const char* source;
        const char* target; // null: untranslated
        bool reported;
    } cases[] = {
        {"PUSHBUTTON", "&File", "&Fairu", true},
        {"PUSHBUTTON", "&Edit", "Henshu (&E)", false},
        {"PUSHBUTTON", "&View", "", false},      // translated as empty
        {"PUSHBUTTON", "&View", "\"\"", false},  // a pair of quotes around nothing
        {"PUSHBUTTON", "&Help", nullptr, false}, // untranslated: no target text
        {"EDITTEXT", "", nullptr, false},        // an edit box has no text
        {"EDITTEXT", "", "", false},
    };
    for (const auto& c : cases) {
        // A null target must be replaced before it is appended, as adding a null pointer to a
        // string is undefined.
        SCOPED_TRACE(std::string(c.keyword) + " " + c.source + " -> " + (c.target ? c.target : "(none)"));
        auto dialog = MakeDialog();
        CDialogItem* item = AddControl(*dialog, c.keyword, "IDC_X", c.source, 0, 0, 40, 14);
        // A null target skips the call and leaves the control untranslated, which differs from
        // setting an empty target.
        if (c.target) item->GetText().SetTarget(CAppRun(), Piece(c.target));
        // Text, rows and counters are all reset, so the number checked below belongs to this case
        // alone.
        app.output.Clear(OutputPane::QaErrors);
        app.output.rows.clear();
        app.qaCounters = CQaCounters();
        dialog->QualityCheck(checker);
        EXPECT_EQ(Findings().size(), c.reported ? 1u : 0u);
    }
    // The same target that was reported in the first case, now with the format check off, so the
    // silence is due to the switch.
    Translate(*AddControl(*d, "PUSHBUTTON", "A", "&File", 0, 0, 40, 14), "&Fairu");
    app.output.Clear(OutputPane::QaErrors);
    app.output.rows.clear();
    app.qaCounters = CQaCounters();
    checker.hotkeyFormat = false;
    d->QualityCheck(checker);
    EXPECT_TRUE(Findings().empty());
}

TEST_F(DialogQuality, EmptyTextsDoNotCrowdOutRealFindings) {
    // Five edit boxes in a Japanese dialog used to fill the pane's five lines with hotkey-format findings
    // and push the truncated static text out.
    CFakeProject project(0x411, 0x411);
    checker.dialogHotkeys = true;
    checker.truncatedText = true;
    for (int i = 0; i < 5; ++i)
        AddControl(*d, "EDITTEXT", "IDC_EDIT" + std::to_string(i), "", 0, 20 * i, 40, 14);
    // The one real fault, added last so that findings for the edit boxes would come before it. The
    // rows do not overlap: the boxes end at 94 and the label starts at 100.
    Translate(*AddControl(*d, "LTEXT", "IDC_LABEL", "Name", 0, 100, 8, 8), "A very long label");
    d->QualityCheck(checker);
    EXPECT_EQ(Findings(),
              std::vector<std::string>({"Control (IDC_LABEL) has truncated text, in dialog IDD_T"}));
}

TEST_F(DialogQuality, OverlappingControls) {
    checker.overlappingItems = true;
    d->SetNumber(2);
    // Encloses both check boxes without being reported, as a group box is meant to hold other
    // controls. The check boxes themselves share the area from x 20 to 50 and y 15 to 20.
    AddControl(*d, "GROUPBOX", "IDC_GROUP", "Options", 0, 0, 100, 60);
    AddControl(*d, "AUTOCHECKBOX", "IDC_ONE", "One", 10, 10, 40, 10)->SetItemNumber(5);
    AddControl(*d, "AUTOCHECKBOX", "IDC_TWO", "Two", 20, 15, 40, 10);
    AddControl(*d, "PUSHBUTTON", "IDOK", "OK", 0, 70, 40, 14);
    d->QualityCheck(checker);
    EXPECT_EQ(Findings(),
              std::vector<std::string>({"Overlapping controls IDC_ONE, IDC_TWO in dialog IDD_T"}));
    ASSERT_EQ(app.output.rows.size(), 1u);
    // The row carries a key, so the finding can be traced to its place in the dialog.
    EXPECT_TRUE(app.output.rows[0].hadKey);
    EXPECT_EQ(app.qaCounters[TypeDialog], 1);
}

TEST_F(DialogQuality, AtMostFiveFindingsPerKind) {
    checker.overlappingItems = true;
    for (int i = 0; i < 4; ++i)
        AddControl(*d, "PUSHBUTTON", "B" + std::to_string(i), "x", 0, 0, 40, 14);
    d->QualityCheck(checker); // six overlapping pairs
    EXPECT_EQ(Findings().size(), 5u);
    // Four controls at one spot make 4 * 3 / 2 = 6 pairs. The pane stops at five lines, but the
    // counter goes on, so the total stays right.
    EXPECT_EQ(app.qaCounters[TypeDialog], 6);
}

} // namespace
