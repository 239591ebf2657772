// The colour picker and its popup: the worked layout, choosing a colour with the mouse, what the popup
// marks, the swatch, the More Colors chooser (injected, never blocking) and the custom colours answer.
#include <gtest/gtest.h>

#include <QTest>

#include "formmodel/ui/colourpickerpopup.h"
#include "platform/framework/gdi/syscolor.h"
#include "tests/formmodel/ui/dropdownfixture.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/fakes.h"

namespace {

// Drives the colour picker with simulated mouse and key events inside a shown owner that records
// the notifications it receives. Open clicks the drop button and returns the popup; a test then
// clicks an element or presses Escape, and runs the deferred deletes so that the popup is gone
// before the last notices are read or another is opened. Choices are checked three ways: by the
// order of the notices, by the picker's colour and by pixels of its picture. Elements are named by
// index: table cells from 0, -2 for Automatic, 1000 for the extra entry and -1 for none.
struct PickerScene {
    NotifyRecorder owner;
    CColourPicker* picker;
    PickerScene() {
        owner.resize(300, 200);
        // The owner is the parent, so it deletes the picker and nothing here has to.
        picker = new CColourPicker(&owner);
        SetDlgCtrlID(picker, 52795);
        picker->setGeometry(20, 20, 60, 24);
        owner.show();
    }
    CColourPickerPopup* Open() {
        // Three pixels inside the button's left edge and halfway down the 24 pixel high control.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->GetButtonRect().left + 3, 12));
        // The cast gives null when no popup of this type opened, which is why callers assert
        // before they use it.
        return qobject_cast<CColourPickerPopup*>(picker->GetPopup());
    }
};

void Click(QWidget* w, const QPoint& p) {
    // The pointer is brought to the spot first, as with a real mouse, so that the popup can follow
    // it before the button goes down.
    QTest::mouseMove(w, p);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
}

// Replaces the chooser for one test and records what it was given.
struct ScriptedChooser {
    ColourChoice answer;
    int calls = 0;
    COLORREF initial = 0;
    COLORREF* custom = nullptr;
    ScriptedChooser() {
        // The installed function holds this object's address, so the object must stay where it is
        // until its destructor has taken the function out again.
        SetColourChooser([this](COLORREF start, COLORREF* colours) {
            ++calls;
            initial = start;
            // Keeps the pointer itself and not the colours, so a test can check that the owner's
            // own array came through.
            custom = colours;
            return answer;
        });
    }
    // Without this the next chooser call in another test would reach a destroyed object.
    ~ScriptedChooser() { SetColourChooser({}); }
};

} // namespace

TEST(ColourPicker, DefaultPopupHasTheWorkedLayout) {
    FixedMetrics metrics;
    PickerScene scene;
    CColourPickerPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    // The width is 8 cells of 18 plus a margin of 6 on both sides: 144 + 12 = 156.
    EXPECT_EQ(popup->size(), QSize(156, 160));
    EXPECT_EQ(popup->GetTearOffRect(), CRect(6, 2, 150, 8));
    EXPECT_EQ(popup->GetAutomaticRect(), CRect(6, 11, 150, 34));
    EXPECT_EQ(popup->GetGridRect().TopLeft(), CPoint(6, 38));
    // Index 39 is row 4, column 7 of the 8 wide grid: left 6 + 7 * 18 = 132, top 38 + 4 * 18 =
    // 110.
    EXPECT_EQ(popup->GetElementRect(39), CRect(132, 110, 150, 128)); // 8 × 5 cells of 18 × 18
    EXPECT_EQ(popup->GetGridRect().BottomRight(), CPoint(150, 130));
    EXPECT_EQ(popup->GetSeparatorRect(), CRect(6, 132, 150, 134));
    EXPECT_EQ(popup->GetExtraRect(), CRect(6, 136, 150, 158));
    const QImage image = popup->grab().toImage();
    // The separator is two rows high, a dark one at 132 and a light one at 133, which together
    // look like a groove.
    EXPECT_EQ(PixelColour(image, 70, 132), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelColour(image, 70, 133), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelColour(image, 70, 4), GetSysColor(COLOR_HIGHLIGHT)); // the tear-off bar
    image.save(DropDownScreenshotDir() + "/colourpicker-popup.png");
    // Below the control on the screen.
    EXPECT_EQ(popup->pos(), scene.picker->mapToGlobal(QPoint(0, 24)));
    QTest::keyClick(popup, Qt::Key_Escape);
    RunDeferredDeletes();
}

TEST(ColourPicker, TornOffPopupLosesItsBarAndKeepsReportingChoices) {
    FixedMetrics metrics;
    PickerScene scene;
    // A guarded pointer, which Qt sets to null when the popup is deleted after closing.
    QPointer<CColourPickerPopup> popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    const QPoint bar = Centre(popup->GetTearOffRect());
    QTest::mousePress(popup, Qt::LeftButton, {}, bar);
    // The move comes while the button is still down; dragging the bar by 20 pixels is what tears
    // the popup off.
    QTest::mouseMove(popup, bar + QPoint(0, 20));
    ASSERT_TRUE(popup->IsTornOff());
    // Without the bar the popup is 8 lower, 160 - 8 = 152, while the Automatic row moves up by
    // only 6, from 11 to 5.
    EXPECT_EQ(popup->size(), QSize(156, 152));
    EXPECT_EQ(popup->GetAutomaticRect(), CRect(6, 5, 150, 28));
    EXPECT_EQ(popup->windowTitle(), "Choose Color");
    Click(popup, Centre(popup->GetElementRect(13))); // "Blue"
    Click(popup, Centre(popup->GetElementRect(16))); // "Red"
    // A COLORREF keeps red in its lowest byte, so this is red, the second of the two choices.
    EXPECT_EQ(scene.picker->GetColour(), COLORREF(0x0000FF));
    popup->grab().save(DropDownScreenshotDir() + "/colourpicker-tornoff.png");
    // Both choices are reported with no closing notice between them, because a torn-off popup
    // stays open until it is closed itself.
    EXPECT_EQ(scene.owner.Events(), (std::vector<UINT>{CCN_DROPPED, CCN_TORNOFF, CCN_SELECT, CCN_SELECT}));
    popup->close();
    RunDeferredDeletes();
    EXPECT_EQ(scene.owner.Events().back(), CCN_CLOSED);
}

TEST(ColourPicker, PopupNearTheBottomOfTheWorkAreaOpensAboveItsControl) {
    FixedMetrics metrics(QRect(0, 0, 640, 480));
    PickerScene scene;
    // From there a popup 156 by 160 would reach about (776, 604), past the 640 by 480 work area
    // both ways, so both corrections are needed.
    scene.owner.move(600, 400); // the control's bottom-left is near (620, 444) on the screen
    CColourPickerPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    const QPoint control = scene.picker->mapToGlobal(QPoint(0, 0));
    // QRect's bottom and right are the last pixels inside, hence the + 1 to compare with the edge.
    EXPECT_EQ(popup->geometry().bottom() + 1, control.y());
    EXPECT_EQ(popup->geometry().right() + 1, 640); // moved left onto the work area
    QTest::keyClick(popup, Qt::Key_Escape);
    RunDeferredDeletes();
}

TEST(ColourPicker, ChoosingACellSendsItsColourShowsItAndMarksItOnReopening) {
    FixedMetrics metrics;
    PickerScene scene;
    CColourPickerPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSelected(), -2);            // the new picker's colour is Automatic
    Click(popup, Centre(popup->GetElementRect(2))); // "Dark Olive Green"
    // The popup is gone after this, so the old pointer must not be used until Open has replaced
    // it.
    RunDeferredDeletes();
    EXPECT_EQ(scene.owner.Events(), (std::vector<UINT>{CCN_DROPPED, CCN_SELECT, CCN_CLOSED}));
    // The closing notice is the last one, so the choice is the one before it.
    const Notice select = scene.owner.notices[scene.owner.notices.size() - 2];
    EXPECT_EQ(select.value, 0x404000);
    EXPECT_EQ(scene.picker->GetColour(), COLORREF(0x404000));
    EXPECT_EQ(scene.picker->GetLastColour(), COLORREF(0x404000));
    EXPECT_EQ(PixelColour(scene.picker->grab().toImage(), 20, 12), COLORREF(0x404000));
    popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSelected(), 2);
    Click(popup, Centre(popup->GetAutomaticRect()));
    RunDeferredDeletes();
    EXPECT_EQ(scene.owner.notices[scene.owner.notices.size() - 2], (Notice{CCN_AUTOMATIC, -1}));
    EXPECT_EQ(scene.picker->GetColour(), kAutomaticColour);
}

TEST(ColourPicker, PopupMarksTheCurrentColourByWhatItOffers) {
    FixedMetrics metrics;
    // The mark falls back in steps: Automatic only if it is offered, then a table cell, then the
    // extra entry for a colour outside the table, and otherwise none. White is in the default
    // table as its last cell, 39.
    struct Case {
        COLORREF colour;
        bool automatic, extras;
        int marked;
    } cases[] = {
        {kAutomaticColour, true, true, -2}, {kAutomaticColour, false, true, -1}, {0x123456, true, true, 1000},
        {0x123456, true, false, -1},        {0xFFFFFF, true, true, 39},
    };
    for (const Case& c : cases) {
        PickerScene scene;
        scene.picker->SetColour(c.colour);
        // An empty text takes the Automatic row away, so the automatic colour has nothing left to
        // mark.
        if (!c.automatic) scene.picker->SetAutomaticText("");
        if (!c.extras) scene.picker->SetExtraTexts({});
        CColourPickerPopup* popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetSelected(), c.marked) << std::hex << c.colour;
        QTest::keyClick(popup, Qt::Key_Escape);
        RunDeferredDeletes();
    }
}

TEST(ColourPicker, SwatchIsFramedOnlyWhenCloseToTheButtonFace) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Distance is the sum of the squared channel differences: 3 * 81 = 243 is still framed, 81 +
    // 81 + 100 = 262 is not. The cases need a face with red at least 9, blue at least 10 and green
    // at most 246, or the bytes would wrap and the distances change.
    struct Case {
        COLORREF colour;
        bool framed; // in black
    } cases[] = {
        {face, true},
        {RGB(GetRValue(face) - 9, GetGValue(face) + 9, GetBValue(face) - 9), true},   // 243 away
        {RGB(GetRValue(face) - 9, GetGValue(face) + 9, GetBValue(face) - 10), false}, // 262 away
        {RGB(255, 0, 0), false},
    };
    for (const Case& c : cases) {
        PickerScene scene;
        scene.picker->SetColour(c.colour);
        // The face (0,0)-(46,24) deflated by 1 and by the edges 2: the swatch is (3,3)-(43,21).
        const QImage image = scene.picker->grab().toImage();
        // The swatch's corner pixel is the frame when there is one and the colour itself when
        // there is not; the middle shows the colour in both cases.
        EXPECT_EQ(PixelColour(image, 3, 3), c.framed ? RGB(0, 0, 0) : c.colour) << std::hex << c.colour;
        EXPECT_EQ(PixelColour(image, 20, 12), c.colour);
    }
    PickerScene indeterminate;
    // Here -3 selects the state with no definite colour, which is still drawn with a frame.
    indeterminate.picker->SetCurSel(-3);
    const QImage image = indeterminate.picker->grab().toImage();
    EXPECT_EQ(PixelColour(image, 3, 3), GetSysColor(COLOR_BTNSHADOW)); // Automatic's frame
}

TEST(ColourPicker, MoreColorsAsksForCustomColoursAndTakesTheChoosersAnswer) {
    FixedMetrics metrics;
    // The array must outlive the popup's use of it, since the owner's answer hands over its
    // address and no copy.
    COLORREF custom[16] = {0x111111};
    struct Case {
        ColourChoice::Outcome outcome;
        std::vector<UINT> events;
        size_t boxes;
    } cases[] = {
        {ColourChoice::Chosen, {CCN_DROPPED, CPN_CUSTOMCOLOURS, CCN_SELECT, CCN_CLOSED}, 0},
        {ColourChoice::Cancelled, {CCN_DROPPED, CPN_CUSTOMCOLOURS, CCN_CLOSED}, 0},
        {ColourChoice::Failed, {CCN_DROPPED, CPN_CUSTOMCOLOURS, CCN_CLOSED}, 1},
    };
    for (const Case& c : cases) {
        // A new application object for each case starts the list of shown prompts empty, so the
        // box count belongs to that case alone.
        CTestApp app;
        ScriptedChooser chooser;
        // The colour is filled in even for the cancelled and failed outcomes, so the check below
        // shows that it is ignored there.
        chooser.answer = {c.outcome, 0x345678};
        PickerScene scene;
        scene.picker->SetColour(0x404000);
        scene.owner.answer = [&](const NMHDR& h) {
            // The address travels back as the notification's result; other notices get 0.
            return h.code == CPN_CUSTOMCOLOURS ? reinterpret_cast<LRESULT>(custom) : 0;
        };
        CColourPickerPopup* popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        Click(popup, Centre(popup->GetElementRect(1000)));
        RunDeferredDeletes();
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_EQ(chooser.initial, COLORREF(0x404000));
        EXPECT_EQ(chooser.custom, custom);
        EXPECT_EQ(scene.owner.Events(), c.events) << c.outcome;
        EXPECT_EQ(scene.picker->GetColour(), c.outcome == ColourChoice::Chosen ? 0x345678u : 0x404000u);
        ASSERT_EQ(app.fakePrompts.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(app.fakePrompts.shown[0], "Unable to display colour chooser dialog");
        }
    }
}

TEST(ColourPicker, NullTableGivesTheDefaultFortyColours) {
    CColourPicker picker;
    const COLOURTABLEENTRY two[] = {{0x0000FF, "Red"}, {0x00FF00, "Green"}};
    EXPECT_TRUE(picker.SetColourTable(two, 2));
    EXPECT_EQ(picker.GetItemCount(), 2);
    // With a null table the count has no effect: 0, 5 and 100 all give the 40 default entries.
    for (int count : {0, 5, 100}) {
        EXPECT_TRUE(picker.SetColourTable(nullptr, count));
        EXPECT_EQ(picker.GetItemCount(), 40);
    }
    EXPECT_STREQ(picker.GetColourTable()[2].szName, "Dark Olive Green");
    // The trailing space is part of the stored name, and the comparison is exact.
    EXPECT_STREQ(picker.GetColourTable()[35].szName, "Light green ");
    // A negative count fails but does not keep the old table: the picker is left with no entries.
    EXPECT_FALSE(picker.SetColourTable(two, -1));
    EXPECT_EQ(picker.GetItemCount(), 0);
}

TEST(ColourPicker, FaceClickChoosesNothing) {
    PickerScene scene;
    scene.picker->SetColour(0x404000);
    // The point lies on the face, left of the drop button, so the click opens no popup and sends
    // no notice.
    QTest::mouseClick(scene.picker, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(scene.owner.notices.empty());
}
