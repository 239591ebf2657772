// The dialog editor's frame offscreen: the two panes, the rulers and the auto-save timer from the
// profile, the focus in the lower pane, a dialog loaded into the upper pane and stored when the frame
// closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "formviews/rulerctrl.h"
#include "platform/registry/profile.h"
#include "tests/dialogeditor/ui/dlgeditfixture.h"
#include "tests/support/qt/screenshots.h"

namespace {

class DlgEditFrame : public dlgedittest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_TRUE(Parse(dlgedittest::SettingsScript(), "dialog.rc"));
    }
    // Opens the document's frame as the program does: created, activated, then the dialog loaded.
    CDlgEditFrame* Open(CDlgEditDoc& document) {
        auto* frame = new CDlgEditFrame;
        EXPECT_TRUE(frame->IsCreated());
        main.AddChildFrame(frame);
        CCreateContext context{&document, nullptr, nullptr};
        EXPECT_TRUE(frame->OnCreateClient(context));
        frame->GetSubWindow()->resize(620, 520);
        frame->InitialUpdateFrame(&document, true);
        frame->MDIActivate();
        QApplication::processEvents();
        frame->GetDialogView()->SetDialogResource(dialog);
        QApplication::processEvents();
        return frame;
    }
};

} // namespace

TEST_F(DlgEditFrame, OpensWithRulersTheLowerPaneFocusedAndNoTimer) {
    CDlgEditDoc document;
    CDlgEditFrame* frame = Open(document);
    ASSERT_NE(frame->GetDialogView(), nullptr);
    EXPECT_EQ(frame->GetSplitter()->orientation(), Qt::Vertical);
    EXPECT_EQ(frame->GetSplitter()->widget(0), frame->GetDialogView());
    EXPECT_EQ(frame->GetSplitter()->widget(1), frame->GetLowerPane());
    EXPECT_EQ(document.GetDialogView(), frame->GetDialogView());
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    EXPECT_TRUE(frame->GetVertRuler()->isVisible());
    EXPECT_EQ(frame->GetHorzRuler()->GetRulerCtrl()->GetUnits(), 100u) << "no \"RulerUnits\" value";
    EXPECT_FALSE(frame->GetAutoSaveTimer().isActive()) << "no \"AutoSave\" value";
    EXPECT_TRUE(frame->GetLowerPane()->hasFocus());
    EXPECT_TRUE(frame->GetDialogView()->IsEditMode());
    EXPECT_EQ(frame->GetDialogView()->GetObjects().size(), 5u);
    EXPECT_FALSE(document.IsModified());
    testshots::Save(*frame->GetSubWindow(), "dialogeditor", "dlgeditframe");
}

TEST_F(DlgEditFrame, AutoSavePeriodFromTheProfile) {
    WriteProfileInt("Settings", "AutoSave", 30);
    CDlgEditDoc document;
    CDlgEditFrame* frame = Open(document);
    EXPECT_TRUE(frame->GetAutoSaveTimer().isActive());
    EXPECT_EQ(frame->GetAutoSaveTimer().interval(), 30000);
}

// Closing the document stores the coordinates: every item then carries translated coordinates equal to
// its source ones, and the dialog is not marked modified.
TEST_F(DlgEditFrame, ClosingStoresTheCoordinates) {
    CDlgEditDoc document; // without a template: closing leaves it to the test
    Open(document);
    document.OnCloseDocument();
    QApplication::processEvents();
    for (const auto& item : dialog->GetItems()) {
        EXPECT_TRUE(item->GetCoordinates().HasTranslated());
        EXPECT_TRUE(item->GetCoordinates().IsTranslatedEqualSource());
    }
    EXPECT_FALSE(dialog->IsModified());
}
