// The live edit and button windows with real key and mouse events: filter kinds, Tab requests to the
// parent, limits, owner-first routing and the owner-drawn button face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "formmodel/ui/formviewwindow.h"
#include "formmodel/ui/liveedit.h"
#include "formmodel/viewob.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/gdi/dc.h"
#include "tests/formmodel/fakeformview.h"

namespace {

// Beep is overridden to count instead of sound, so a test can compare the beeps with the
// characters missing from the text.
class CCountingEdit : public CFilterEdit {
public:
    using CFilterEdit::CFilterEdit;
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// A parent that records the messages sent to it.
class CMessageParent : public QWidget {
public:
    std::vector<std::pair<UINT, WPARAM>> messages;

protected:
    // A wrapped message is recorded and goes no further, since returning true marks it as handled.
    // Other events still have to reach QWidget, which does its normal work with them.
    bool event(QEvent* event) override {
        if (CMessageEvent* message = CMessageEvent::From(event)) {
            messages.emplace_back(message->message, message->wParam);
            return true;
        }
        return QWidget::event(event);
    }
};

// Acts as form view and view window at once, with a single widget serving as both viewport and
// view widget.
class CButtonView : public CFakeFormView, public IFormViewWindow {
public:
    CButtonView() {
        viewObject = &object;
        viewport.resize(300, 100);
        viewport.show();
    }
    QWidget* GetViewport() const override { return const_cast<QWidget*>(&viewport); }
    QWidget* GetViewWidget() const override { return const_cast<QWidget*>(&viewport); }
    // The number is fixed so that the button test can expect it while the face is drawn. Two
    // controls alive at once would share it.
    UINT AllocateControlId() override { return 0x6F00; }
    // Hands back the former lock, so a caller can put it back afterwards.
    int SetRedrawLock(int lock) override { return std::exchange(redrawLock, lock); }
    CZedavUvezOb object;
    QWidget viewport;
    int redrawLock = 0;
};

// A button object whose face is drawn by the object; bypass as a push button has it.
class CTestButtonOb : public CHyperCtrl {
public:
    explicit CTestButtonOb(BOOL bypass) : m_bypass(bypass) {}
    // The style is worked out from the object's current one, and the control id is given to the
    // button only after MakeLiveWindow has reported success.
    BOOL CreateCtrlWindow(DWORD remove, DWORD add) override {
        auto* button = new CLiveButton(this, m_bypass);
        const BOOL made = MakeLiveWindow(button, ModifyStyleBits(GetStyle(), remove, add), TRUE);
        if (made) button->SetControlId(GetDlgCtrlID());
        return made;
    }
    BOOL PaintsItself() const override { return FALSE; }
    // Notes DrawnControlId at the moment of the call, because the test finds it back at -1 once
    // painting is over. The fill uses the object's own rectangle, not one starting at 0,0.
    void DrawControlImage(CDC& dc) override {
        drawnIds.push_back(DrawnControlId);
        CRect rect;
        GetRect(rect, nullptr);
        dc.FillSolidRect(rect, RGB(255, 0, 0));
    }
    std::vector<int> drawnIds;

private:
    BOOL m_bypass;
};

} // namespace

TEST(FilterEdit, KindsTakeTheirCharacters) {
    // In each row the beeps equal the typed characters that are missing from the text: kind 4
    // refuses the minus of "-.5", keeps ".5" and beeps once. Characters are judged singly and not
    // as a number, so kind 3 accepts "-.1.-".
    const struct {
        UINT filter;
        const char* typed;
        const char* text;
        int beeps;
    } cases[] = {
        {2, "1a2", "12", 1},    {1, "-1-2", "-1-2", 0}, {3, "-.1.-", "-.1.-", 0},
        {4, "-.5", ".5", 1},    {5, "aZ1", "aZ", 1},    {6, "\\~$:.9aZ ", "\\~$:.9aZ", 1},
        {7, "a b~", "a b~", 0}, {8, "0121", "011", 1},  {0, "ab", "", 2},
        {9, "1", "", 1},
    };
    for (const auto& c : cases) {
        CCountingEdit edit(c.filter);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text().toStdString(), c.text) << "kind " << c.filter << ", " << c.typed;
        EXPECT_EQ(edit.beeps, c.beeps) << "kind " << c.filter << ", " << c.typed;
    }
    EXPECT_FALSE(CFilterEdit::Accepts(6, U'\u00E9')) << "no letter outside ASCII";
    CCountingEdit none(0);
    // Text set by the program is not filtered, so "xy" stays even in kind 0, which refuses typed
    // letters. The cursor goes to the end without a selection, so Backspace removes only the y.
    none.setText("xy");
    none.end(false);
    QTest::keyClick(&none, Qt::Key_Backspace);
    EXPECT_EQ(none.text(), "x") << "Backspace reaches the edit in every kind";
    EXPECT_EQ(none.beeps, 0);
}

TEST(FilterEdit, TabAsksTheParentAndLimits) {
    CMessageParent parent;
    auto* edit = new CCountingEdit(7u, &parent);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    // Three key presses leave two messages. Their wParam gives the direction: 0 for Tab, 1 for
    // Shift+Tab.
    ASSERT_EQ(parent.messages.size(), 2u) << "Ctrl+Tab: nothing";
    EXPECT_EQ(parent.messages[0], (std::pair<UINT, WPARAM>{0x8101, 0}));
    EXPECT_EQ(parent.messages[1], (std::pair<UINT, WPARAM>{0x8101, 1}));
    EXPECT_EQ(edit->beeps, 0);
    EXPECT_TRUE(edit->text().isEmpty());

    // The low four bits are the kind and the next eight the limit: 0x0502 gives kind 2 and 0x50,
    // which is 80 characters.
    edit->SetFilter(0x0502);
    EXPECT_EQ(edit->GetKind(), 2);
    EXPECT_EQ(edit->maxLength(), 80);
    // A limit of 0 means no limit of its own: the 80 from before gives way to 32767, the default
    // of QLineEdit.
    edit->SetFilter(0x0007);
    EXPECT_EQ(edit->maxLength(), 32767);
    CFilterEdit high(0x12345u);
    EXPECT_EQ(high.GetKind(), 5) << "bits above 15 are ignored";
    EXPECT_EQ(high.GetLimit(), 0x34);
}

TEST(LiveButton, OwnerDrawsTheFaceAndSeesEventsFirst) {
    CButtonView view;
    int clicks = 0;
    for (const BOOL bypass : {TRUE, FALSE}) {
        CTestButtonOb button(bypass);
        button.Initialize(&view, nullptr, FALSE);
        button.SetObjectRect(CRect(10, 10, 90, 40));
        ASSERT_TRUE(button.CreateControl());
        auto* live = static_cast<QPushButton*>(button.GetLiveWindow());
        QObject::connect(live, &QPushButton::clicked, [&clicks] { ++clicks; });
        // Grabbing renders the button at once, so DrawControlImage has run before drawnIds is
        // examined.
        const QImage face = live->grab().toImage();
        ASSERT_FALSE(button.drawnIds.empty());
        EXPECT_EQ(button.drawnIds.back(), 0x6F00) << "the button's id while the owner draws";
        EXPECT_EQ(button.DrawnControlId, -1) << "and -1 afterwards";
        // Pixel 5,5 of the button is 15,15 in the view, inside the object's rectangle that starts
        // at 10,10. Without a shift of the drawing by the button's position, the red would begin
        // only at 10,10 of the button.
        EXPECT_EQ(face.pixel(5, 5), qRgb(255, 0, 0)) << "the owner's face at the button's place";
        // The counter runs on through both rounds, so only the difference belongs to this click.
        const int before = clicks;
        QTest::mouseClick(live, Qt::LeftButton);
        EXPECT_EQ(clicks - before, bypass ? 1 : 0)
            << (bypass ? "push button in edit mode: its own" : "check box: the owner swallows the click");
    }
}
