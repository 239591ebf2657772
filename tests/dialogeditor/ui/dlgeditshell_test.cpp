// The dialog editor among the program's editors: opening a dialog resource through the shell's editor
// opener makes its document, its split frame (the dialog above, its texts below) maximised and filled;
// opening it again reuses the document and selects the item's row; the document's file commands reach
// the application after storing the coordinates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditorregistration.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "editors/dlgtexteditor.h"
#include "model/resourcekey.h"
#include "parsing/store/storebuilder.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/treegrid/sfttree.h"
#include "shell/editoropener.h"
#include "shell/resourcedoc.h"
#include "tests/shell/workspacetest.h"

namespace {

constexpr const char* kScript = R"(
#define IDD_SETTINGS 101
IDD_SETTINGS DIALOGEX 10, 20, 186, 95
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

class DlgEditShell : public workspacetest::ProjectFixture {
protected:
    void SetUp() override {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
        SetProfileStore(&registry);
        m_previous = SetTextMeasurer(&measurer);
        ASSERT_TRUE(CStoreBuilder(project.GetStore()).ParseRCText(kScript, "/work/project/dialog.rc"));
        ASSERT_EQ(project.GetStore().GetDialogs().size(), 1u);
        dialog = static_cast<CDialogResource*>(project.GetStore().GetDialogs().front());
        winApp.SetMainWnd(&frame);
        frame.resize(900, 700);
        frame.show();
        docTemplate = RegisterDialogEditor(opener);
    }
    void TearDown() override {
        for (const auto& t : winApp.GetDocTemplates())
            t->CloseAllDocuments();
        QApplication::processEvents();
        SetTextMeasurer(m_previous);
        SetProfileStore(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    CDlgEditDoc* Open(const CResourceKey* key = nullptr) {
        auto* document = dynamic_cast<CDlgEditDoc*>(opener.OpenResourceDocument(dialog, key));
        QApplication::processEvents();
        return document;
    }
    static CDlgEditFrame& FrameOf(CDlgEditDoc& document) {
        return *dynamic_cast<CDlgEditFrame*>(document.GetDialogView()->GetParentFrame());
    }
    static CDlgTextEditor& TextsOf(CDlgEditDoc& document) {
        return *dynamic_cast<CDlgTextEditor*>(FrameOf(document).GetLowerPane());
    }

    CTempDir data;
    CTempDir config;
    CRegistry registry{config.File("registry.dat")};
    CFixedTextMeasurer measurer{6, 13};
    CWinApp winApp;
    CMDIFrameWnd frame;
    CEditorOpener opener{winApp};
    CMultiDocTemplate* docTemplate = nullptr;
    CDialogResource* dialog = nullptr;

private:
    QByteArray m_oldData;
    CTextMeasurer* m_previous = nullptr;
};

} // namespace

TEST_F(DlgEditShell, OpeningADialogMakesItsSplitFrameMaximisedAndFilled) {
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(opener.GetTemplate(TypeDialog), docTemplate);
    EXPECT_EQ(document->GetProject(), &project);
    EXPECT_EQ(document->GetDialog(), dialog);
    EXPECT_EQ(document->GetTitle(), QString::fromStdString(MakeResourceTitle(*dialog)));
    CDlgEditFrame& dialogFrame = FrameOf(*document);
    EXPECT_TRUE(dialogFrame.GetSubWindow()->isMaximized());
    EXPECT_EQ(frame.MDIGetActive(), &dialogFrame);
    // The upper pane shows the dialog, one object per control; the lower pane lists its texts.
    EXPECT_EQ(dialogFrame.GetDialogView()->GetDialog(), dialog);
    EXPECT_EQ(dialogFrame.GetDialogView()->GetObjects().size(), 5u);
    CDlgTextEditor& texts = TextsOf(*document);
    EXPECT_EQ(texts.GetDialog(), dialog);
    EXPECT_EQ(texts.Grid().GetRowCount(), 6) << "the caption and five controls";
    EXPECT_EQ(texts.Grid().GetCaretRow(), 0) << "no item asked for: the dialog's row";
    EXPECT_TRUE(texts.hasFocus() || texts.isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DlgEditShell, OpeningAgainReusesTheDocumentAndSelectsTheItemsRow) {
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    CDialogItem* keep = dialog->GetItems()[2].get();
    const CResourceKey item(dialog->GetKey().KeyNumber, keep->GetItemNumber(), TypeDialog);
    EXPECT_EQ(Open(&item), document);
    EXPECT_EQ(docTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(opener.FindDocumentOf(dialog), document);
    CDlgTextEditor& texts = TextsOf(*document);
    ASSERT_GE(texts.Grid().GetCaretRow(), 1);
    EXPECT_EQ(texts.GetItem(texts.Grid().GetCaretRow()), keep);
    // Opened again without an item: only activated, the row stays.
    const int row = texts.Grid().GetCaretRow();
    EXPECT_EQ(Open(), document);
    EXPECT_EQ(texts.Grid().GetCaretRow(), row);
}

// Close, Save and Save As store the coordinates, then reach the application's own handling.
TEST_F(DlgEditShell, FileCommandsStoreThenReachTheApplication) {
    std::vector<UINT> reached;
    for (UINT command : {57602u, 57603u, 57604u})
        winApp.OnCommand(command, [&reached, command] { reached.push_back(command); });
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->ExecuteCommand(57603));
    EXPECT_EQ(reached, std::vector<UINT>{57603u});
    for (const auto& control : dialog->GetItems())
        EXPECT_TRUE(control->GetCoordinates().HasTranslated());
}
