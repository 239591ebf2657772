// The layout view's keys with real key events on a shown view, the selection batches, the order commands
// on the view and the hotkey check through the scripted prompts.
#include <gtest/gtest.h>

#include <QTest>

#include "formviews/layoutcommands.h"
#include "formviews/layoutgeometry.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "tests/formviews/layoutfixture.h"
#include "tests/support/fakes.h"

using namespace layouttest;

namespace {

// Three controls added in dialog order A, B, C (the array holds C, B, A), nothing selected.
struct DialogForm : LayoutFixture {
    DialogForm() {
        a = AddControl(CRect(20, 20, 80, 40));
        b = AddControl(CRect(20, 60, 80, 80));
        c = AddControl(CRect(20, 100, 80, 120));
        view.RefreshSelection();
    }
    CTestButton* a;
    CTestButton* b;
    CTestButton* c;
};

} // namespace

TEST(LayoutKeys, RealKeyEventsMoveResizeAndWalk) {
    DialogForm f;
    f.view.resize(420, 320);
    f.view.show();
    // The walk starts with nothing selected, so the first Tab gives the first control. The fourth
    // wraps from the last back to the first, and Shift+Tab wraps the other way. It ends on b,
    // which the arrow keys below then act on.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CHyperOb* expectedKey;
    } walk[] = {
        {Qt::Key_Tab, Qt::NoModifier, f.a},    {Qt::Key_Tab, Qt::NoModifier, f.b},
        {Qt::Key_Tab, Qt::NoModifier, f.c},    {Qt::Key_Tab, Qt::NoModifier, f.a},
        {Qt::Key_Tab, Qt::ShiftModifier, f.c}, {Qt::Key_Tab, Qt::ShiftModifier, f.b},
    };
    for (const Step& s : walk) {
        QTest::keyClick(&f.view, s.key, s.modifiers);
        EXPECT_EQ(f.view.GetCurrentObject(), s.expectedKey) << "Tab walks in dialog order and wraps";
    }
    QTest::keyClick(&f.view, Qt::Key_Right);
    EXPECT_EQ(RectOf(f.b), CRect(21, 60, 81, 80));
    // Ctrl adds a whole grid step of 10 to the present position, 21 + 10 = 31, and does not pull
    // the object onto the grid at 30.
    QTest::keyClick(&f.view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(RectOf(f.b), CRect(31, 60, 91, 80)) << "Ctrl moves by the grid step";
    QTest::keyClick(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(f.b), CRect(31, 60, 92, 80)) << "Shift widens";
    // Two moves and a resize of the same object, with nothing else in between, share a single undo
    // step.
    EXPECT_EQ(f.view.GetUndoDepth(), 1u) << "one keyboard run";
}

TEST(LayoutKeys, OutsideEditModeOrWithoutSelectionKeysPassOn) {
    DialogForm f;
    EXPECT_FALSE(f.view.OnKeyDownEdit(layoutkeys::kRight, 1, FALSE, FALSE)) << "nothing selected";
    f.SelectObjects({f.a});
    // The object stays selected, so it is the missing edit mode alone that makes the view return
    // FALSE and leave the key to others.
    f.view.SetEditMode(FALSE);
    EXPECT_FALSE(f.view.OnKeyDownEdit(layoutkeys::kTab, 1, FALSE, FALSE));
    EXPECT_EQ(RectOf(f.a), CRect(20, 20, 80, 40));
}

TEST(LayoutSelection, BatchesReportByTheirSignature) {
    DialogForm f;
    f.SelectObjects({f.a});
    // Selecting in the set-up already ran the hook, so the count starts afresh here.
    f.view.notifications = 0;

    f.view.BeginSelectionChange(TRUE);
    f.SelectObjects({f.b});
    f.SelectObjects({f.a});
    // The batch ends on the object it began with. Because it was begun with TRUE, a reported
    // change is enough; begun with FALSE, as below, the end is compared with the start.
    EXPECT_TRUE(f.view.EndSelectionChange()) << "forced, with a change reported: changed";
    EXPECT_EQ(f.view.notifications, 1) << "the hook ran once for the batch";

    f.view.BeginSelectionChange(FALSE);
    f.SelectObjects({f.b});
    f.SelectObjects({f.a});
    EXPECT_FALSE(f.view.EndSelectionChange()) << "back where it started";

    f.view.BeginSelectionChange(TRUE);
    // DeselectObject changes the selection without reporting it, so even a forced batch returns
    // FALSE here. Callers that need the change noticed have to notify themselves.
    f.view.DeselectObject(f.a);
    EXPECT_FALSE(f.view.EndSelectionChange()) << "no change reported: unchanged";
}

TEST(LayoutOrder, CommandsKeepTheCurrentObjectAndTheRuns) {
    DialogForm f; // C, B, A
    // The array holds two runs, the controls C, B, A and then this drawing. The order commands
    // move an object only within its own run.
    CHyperOb* p = f.Place(CRect(200, 20, 240, 40));
    f.SelectObjects({p});
    f.view.ArrangeFrontBack(layoutcmd::kBringToFront);
    EXPECT_EQ(f.view.GetObjects(), (std::vector<CHyperOb*>{f.c, f.b, f.a, p})) << "the front of its run";
    EXPECT_EQ(f.view.GetCurrentObject(), p);
    EXPECT_EQ(f.view.GetUndoDepth(), 1u) << "recorded even when nothing moves";

    f.SelectObjects({f.a, f.b});
    f.view.ArrangeFrontBack(layoutcmd::kBringToFront);
    // The two land in the order they were selected, the key first, and not in their old array
    // order B, A.
    EXPECT_EQ(f.view.GetObjects(), (std::vector<CHyperOb*>{f.a, f.b, f.c, p}));
    EXPECT_EQ(f.view.GetKeyObject(), f.a);
    EXPECT_EQ(f.view.GetSelection().size(), 2u);

    f.SelectObjects({f.c});
    f.view.ArrangeStep(layoutcmd::kSendBackward);
    EXPECT_EQ(f.view.GetObjects(), (std::vector<CHyperOb*>{f.a, f.b, f.c, p})) << "never behind a drawing";
    f.SelectObjects({f.b});
    f.view.ArrangeStep(layoutcmd::kSendBackward);
    // One step back swaps b with its neighbour c, and the current object follows b to its new
    // index.
    EXPECT_EQ(f.view.GetObjects(), (std::vector<CHyperOb*>{f.a, f.c, f.b, p}));
    EXPECT_EQ(f.view.GetCurrentObject(), f.b) << "a single selection stays single";
}

TEST(LayoutHotkeys, DuplicatesAreReportedAndSelected) {
    CTestApp app;
    const std::string question = LoadResString(IDS_HOTKEYS_SELECT);
    ASSERT_EQ(question.substr(0, 2), "\n\n");
    struct Case {
        const char* name;
        std::vector<std::vector<WORD>> mnemonics; // per control, in dialog order
        int answer;
        std::string list;
        // The array runs against the dialog order, so the highest dialog position comes first in
        // it and becomes the key. In "two duplicates" the first control shares e with the third
        // and s with the second, so all three are selected with the third as key.
        std::vector<int> selected; // dialog positions, key first
    } cases[] = {
        {"S and s", {{'S'}, {'x'}, {'s'}}, IDNO, " 's'", {}},
        {"Open and Options", {{'O'}, {'O'}, {'c'}}, IDYES, " 'o'", {1, 0}},
        {"a radio group with itself", {{'e', 'e'}, {'a'}, {'b'}}, IDYES, " 'e'", {0}},
        {"two duplicates", {{'e', 's'}, {'S'}, {'E'}}, IDYES, " 'e' 's'", {2, 1, 0}},
        {"accented upper and lower case", {{0xC9}, {0xE9}, {'a'}}, IDYES, " '\xC3\xA9'", {1, 0}},
    };
    for (const Case& c : cases) {
        DialogForm f;
        CTestButton* controls[] = {f.a, f.b, f.c};
        for (int i = 0; i < 3; ++i)
            controls[i]->mnemonics = c.mnemonics[std::size_t(i)];
        auto drawing = LayoutFixture::Make<CTestButton>(CRect(200, 200, 240, 220));
        // Set before the object is added, since AddObject places controls ahead of the other
        // objects. Its letters would make further duplicates if it were examined.
        drawing->IsControl = FALSE;
        drawing->mnemonics = {'o', 'e', 's'};
        // Taken before the move below, which leaves the unique_ptr empty.
        CTestButton* behind = drawing.get();
        f.view.AddObject(std::move(drawing), FALSE, FALSE);
        f.view.RefreshSelection();
        // Something outside the expected result is selected in most cases, so that answering No
        // has a selection to preserve.
        f.SelectObjects({f.c});
        app.fakePrompts.shown.clear();
        app.fakePrompts.answers = {c.answer};
        f.view.OnCheckHotkeys();
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << c.name;
        EXPECT_EQ(app.fakePrompts.shown[0], "Duplicate mnemonic(s) have been found:" + c.list + question)
            << c.name;
        EXPECT_FALSE(CZedavUvez::IsSelected(behind)) << c.name << ": drawing objects are never examined";
        if (c.answer == IDNO) {
            EXPECT_EQ(f.view.GetCurrentObject(), f.c) << c.name << ": No keeps the selection";
            continue;
        }
        ASSERT_EQ(f.view.GetSelection().size(), c.selected.size()) << c.name;
        EXPECT_EQ(f.view.GetKeyObject(), controls[c.selected.front()])
            << c.name << ": the earlier in the array";
    }

    // Controls without mnemonics give the other message, and it is the only prompt shown.
    DialogForm none;
    app.fakePrompts.shown.clear();
    none.view.OnCheckHotkeys();
    EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{LoadResString(IDS_HOTKEYS_NONE)});
}
