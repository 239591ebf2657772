// The Text Tool window on a real paint control, with its profile values in a private store.
#include <gtest/gtest.h>

#include <QTextEdit>
#include <QToolButton>

#include "imageeditor/paintmodes.h"
#include "imageeditor/pnttextfmtbar.h"
#include "paintsupport.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

using namespace painttest;

namespace {
// Tests the Text Tool window against a real paint control and a private profile. SetUp installs
// the store before it creates the window, so that the font and alignment the window reads and
// writes stay in a temporary registry file, and TearDown detaches the store while that registry
// still exists. The control owns the window and `bar` borrows it; switching to text mode shows it.
// Changes made in the window are then looked for in the control, in the buttons and in the
// profile.
class TextTool : public ::testing::Test {
protected:
    void SetUp() override {
        SetProfileStore(&reg);
        ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(40, 30)));
        auto owned = std::make_unique<CPntTextFmtBar>(&ctrl);
        bar = owned.get();
        ctrl.SetTextToolBar(std::move(owned));
        ctrl.SetMode(paintmode::kText);
    }
    void TearDown() override { SetProfileStore(nullptr); }

    CTestApp app;
    CTempDir dir;
    // Declared after `dir` because it needs its path, and therefore destroyed before the
    // directory.
    CRegistry reg{dir.File("registry.dat")};
    CPntCtrl ctrl;
    CPntTextFmtBar* bar = nullptr;
};
} // namespace

TEST(LogFont, ProfileRoundTripAndLongFaceNames) {
    SLogFont f;
    f.height = -13, f.weight = 700, f.italic = 1, f.charSet = 204, f.face = "DejaVu Sans";
    EXPECT_EQ(f.Format(), "-13,0,0,0,700,1,0,0,204,0,0,0,0,DejaVu Sans");
    const SLogFont back = SLogFont::Parse(f.Format());
    EXPECT_EQ(back.Format(), f.Format());
    // A face name keeps at most 31 characters; the 40 given here are cut, not rejected.
    const SLogFont cut = SLogFont::Parse("0,0,0,0,0,0,0,0,0,0,0,0,0," + std::string(40, 'x'));
    EXPECT_EQ(cut.face, std::string(31, 'x'));
    EXPECT_EQ(SLogFont::Parse("0,0,0,0,0,0,0,0,0,0,0,0,0,System").face, "System");
}

TEST_F(TextTool, OpensWithTheDefaultsAndLeftAlignment) {
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetAlignment(), CPntTextFmtBar::kLeft);
    EXPECT_TRUE(bar->Button(0).isChecked());
    EXPECT_EQ(GetProfileString(CPntTextFmtBar::kSection, "Font").substr(0, 2), "-1"); // written back
}

TEST_F(TextTool, CentreKeepsTextAndCaret) {
    QTextEdit& left = bar->CurrentEdit();
    left.setPlainText("abc");
    QTextCursor caret = left.textCursor();
    caret.setPosition(2);
    left.setTextCursor(caret);
    // Button 1 switches to a different edit widget, so text and caret have to be carried over from
    // the old one, which is then hidden.
    bar->Button(1).click();
    QTextEdit& centre = bar->CurrentEdit();
    EXPECT_NE(&centre, &left);
    EXPECT_EQ(centre.toPlainText(), "abc");
    EXPECT_EQ(centre.textCursor().position(), 2);
    EXPECT_FALSE(left.isVisibleTo(bar));
    EXPECT_EQ(GetProfileInt(CPntTextFmtBar::kSection, "Alignment", 0), 1u);
    // The low two bits of the text format hold the alignment, with 1 for centred.
    EXPECT_EQ(ctrl.GetTextFormat() & 3u, 1u);
    EXPECT_TRUE(bar->Button(1).isChecked());
    testshots::Save(*bar, "imageeditor", "text_tool");
}

TEST_F(TextTool, BoldTogglesBetween400And700) {
    SLogFont f = SLogFont::FromFont(ctrl.GetTextFont(), bar->logicalDpiY());
    // 600 is neither of the two toggle values but counts as bold, so the first toggle goes down to
    // 400 and the second up to 700.
    f.weight = 600;
    bar->ApplyFont(f, true);
    bar->OnBold();
    EXPECT_EQ(ctrl.GetTextFont().weight(), 400);
    bar->OnBold();
    EXPECT_EQ(ctrl.GetTextFont().weight(), 700);
    EXPECT_TRUE(bar->Button(3).isChecked());
    EXPECT_EQ(SLogFont::Parse(GetProfileString(CPntTextFmtBar::kSection, "Font")).weight, 700);
}

TEST_F(TextTool, CloseBoxSelectsTheSelectToolAndKeysReachTheEdit) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // The key is sent to the window itself, which has to pass it on to the current edit.
    QCoreApplication::sendEvent(bar, &key);
    EXPECT_EQ(bar->CurrentEdit().toPlainText(), "q");
    // Closing only hides the window; the object stays alive under the control, so `bar` can still
    // be asked.
    bar->close();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(ctrl.GetMode(), paintmode::kSelect);
}
