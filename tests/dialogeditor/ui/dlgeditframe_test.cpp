// The dialog editor's frame offscreen: the two panes, the rulers and the auto-save timer from the
// profile, the focus in the lower pane, a dialog loaded into the upper pane and stored when the frame
// closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/staticobjects.h"
#include "formviews/rulerctrl.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

constexpr const char* kScript = R"(
1 DIALOGEX 10, 20, 186, 95
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Settings"
BEGIN
    LTEXT           "&Name:",-1,7,9,40,8
    EDITTEXT        1001,50,7,60,12,ES_AUTOHSCROLL
    AUTOCHECKBOX    "&Keep the old name",1003,7,30,90,10
    DEFPUSHBUTTON   "OK",1,7,74,50,14
    PUSHBUTTON      "Cancel",2,65,74,50,14
END
)";

class DlgEditFrame : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPaintedControlClasses();
        RegisterStaticObjectClasses();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
        SetProfileStore(&registry);
        m_previous = SetTextMeasurer(&measurer);
        ASSERT_TRUE(CStoreBuilder(store).ParseRCText(kScript, "dialog.rc"));
        dialog = static_cast<CDialogResource*>(store.GetDialogs().front());
        main.resize(900, 700);
        main.show();
    }
    void TearDown() override {
        for (QMdiSubWindow* window : main.GetMdiArea()->subWindowList())
            delete window;
        SetTextMeasurer(m_previous);
        SetProfileStore(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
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

    CTestApp app;
    CTempDir data;
    CTempDir config;
    CRegistry registry{config.File("registry.dat")};
    CFixedTextMeasurer measurer{6, 13};
    CResourceStore store{0x409, false};
    CDialogResource* dialog = nullptr;
    CMDIFrameWnd main;

private:
    QByteArray m_oldData;
    CTextMeasurer* m_previous = nullptr;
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
