// Opening editors: the table documents' reuse rules, resource documents, titles, maximised frames,
// the editor of a resource, and Close routed to the application.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editors/stringtableeditor.h"
#include "editors/stringtableregistration.h"
#include "host/editoropener.h"
#include "platform/treegrid/sfttree.h"
#include "tests/shell/workspacetest.h"

namespace {

// The script that the tests' entries and resources belong to. A table's title shows this path in
// full, a resource's title only app.rc.
const std::string kApp = "/work/project/app.rc";

// A view that records what the opener asked of it.
class CRecordingView : public CView {
public:
    // Keeps the pointers themselves, so a test can check that the caller's own key, or null,
    // reached the fill step. They must not be followed once that key is gone; selected holds
    // copies instead.
    std::vector<const CResourceKey*> filled;
    std::vector<CResourceKey> selected;
};

// Fixture with a project, an MDI frame and an opener, in which the string table editor is the only
// kind registered from the start. Tests add other kinds with RegisterRecorder, open documents
// through the opener, and judge the result by document identity, titles, the active child frame
// and what the recording views were asked to do.
class EditorOpeningTest : public workspacetest::ProjectFixture {
protected:
    void SetUp() override {
        winApp.SetMainWnd(&frame);
        frame.resize(900, 600);
        frame.show();
        RegisterStringTableEditor(opener);
    }
    // Closes the documents while the frame, the opener and the project are still there; they are
    // destroyed only after this.
    void TearDown() override {
        for (const auto& t : winApp.GetDocTemplates())
            t->CloseAllDocuments();
        QApplication::processEvents();
    }

    // Registers a recording editor for a resource kind.
    CMultiDocTemplate* RegisterRecorder(int typeCode, bool withSelect = true) {
        CEditorKind kind;
        kind.typeCodes = {typeCode};
        // Each new view replaces lastView, so a test that needs an earlier view must keep its own
        // pointer before opening another document.
        kind.newView = [this] { return lastView = new CRecordingView; };
        kind.fill = [](CView& view, CResourceDoc&, const CResourceKey* key) {
            static_cast<CRecordingView&>(view).filled.push_back(key);
        };
        // Without this callback the kind has no way to select an item, and opening it again can
        // only activate its document.
        if (withSelect)
            kind.selectItem = [](CView& view, const CResourceKey& key) {
                static_cast<CRecordingView&>(view).selected.push_back(key);
            };
        // Reads allowOpen at each opening rather than at registration, so a test can switch the
        // refusal on and off.
        kind.canOpen = [this](CProject&, CResourceObject&) { return allowOpen; };
        return opener.Register(std::move(kind));
    }
    CMDIChildWnd* ActiveFrame() const { return frame.MDIGetActive(); }
    static bool IsMaximized(CDocument* document) {
        // Needs a document that still has a view, since the window is reached through it.
        return document->GetFirstView()->GetParentFrame()->GetSubWindow()->isMaximized();
    }
    std::size_t TableDocuments() { return opener.GetTemplate(TypeStringTable)->GetDocuments().size(); }

    CWinApp winApp;
    CMDIFrameWnd frame;
    // Comes after winApp and frame, so it is destroyed before them. The project is handed over as
    // a function that the opener calls.
    CEditorOpener opener{winApp, [this] { return &project; }};
    CRecordingView* lastView = nullptr;
    bool allowOpen = true;
};

TEST_F(EditorOpeningTest, GeneralServesEveryFileButAFileDocumentServesOnlyItsFile) {
    CStringTableString* entry = AddEntry(kApp, "IDS_A", 1);
    const int app3 = entry->GetFileId();
    // A file's document does not serve "General".
    CResourceDoc* file3 = opener.OpenTable(TypeStringTable, nullptr, app3, false, false);
    ASSERT_NE(file3, nullptr);
    CResourceDoc* general = opener.OpenTable(TypeStringTable, nullptr, 0, false, false);
    ASSERT_NE(general, nullptr);
    EXPECT_NE(general, file3);
    EXPECT_EQ(general->GetTitle(), "String Table (General)");
    EXPECT_EQ(general->GetKey(), 0u);
    // The file id sits above two low bits that hold the conditional and filtered flags: file 3
    // without flags would give 12, and General with both flags gives 3, as checked below.
    EXPECT_EQ(file3->GetKey(), std::uintptr_t(app3) * 4);
    EXPECT_EQ(file3->GetTitle(), QString::fromStdString("String Table (" + kApp + ")"));
    EXPECT_EQ(general->GetProject(), &project);
    // With "General" open, file 3 reuses the first document that serves it; the other bits must match.
    EXPECT_EQ(opener.OpenTable(TypeStringTable, nullptr, app3, false, false), file3);
    file3->GetFirstView()->GetParentFrame()->GetSubWindow()->close();
    // processEvents alone does not deliver DeferredDelete events, so they are sent by hand. The
    // closed document must be gone before the next opening, or it could be found again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // With the file's own document gone, General is the one left that serves the file with both
    // flags clear.
    EXPECT_EQ(opener.OpenTable(TypeStringTable, nullptr, app3, false, false), general);
    EXPECT_EQ(ActiveFrame()->GetActiveDocument(), general);
    // The last two arguments are the conditional and filtered flags. Each new combination opens a
    // document of its own.
    CResourceDoc* conditional = opener.OpenTable(TypeStringTable, nullptr, 0, true, false);
    CResourceDoc* filtered = opener.OpenTable(TypeStringTable, nullptr, 0, true, true);
    EXPECT_EQ(conditional->GetTitle(), "String Table (General, Conditional)");
    EXPECT_EQ(filtered->GetTitle(), "String Table (General, Conditional, Filtered)");
    EXPECT_EQ(filtered->GetKey(), 3u);
    // General, conditional, and conditional with filter; the file's document was closed above.
    EXPECT_EQ(TableDocuments(), 3u);
    // A string-table entry's editor: "General" or its file, its conditional bit, never filtered.
    EXPECT_EQ(opener.FindEditorOf(entry), general);
    CStringTableString* conditionalEntry = AddEntry(kApp, "IDS_C", 2, true);
    // The filtered document has the conditional bit too, but is passed over.
    EXPECT_EQ(opener.FindEditorOf(conditionalEntry), conditional);
    // Only the kinds with an editor open; a negative file index opens nothing.
    EXPECT_EQ(opener.OpenTable(TypeHashDefine, nullptr, 0, false, false), nullptr);
    EXPECT_EQ(opener.OpenTable(TypeStringTable, nullptr, -1, false, false), nullptr);
    EXPECT_EQ(TableDocuments(), 3u);
}

TEST_F(EditorOpeningTest, TheEditorOpensMaximisedAndOpeningAgainSelectsTheItem) {
    AddEntry(kApp, "IDS_A", 1);
    AddEntry(kApp, "IDS_B", 2);
    const int file = AddEntry(kApp, "IDS_C", 3)->GetFileId();
    // The other windows are normal: a new editor still opens maximised.
    CResourceDoc* first = opener.OpenTable(TypeStringTable, nullptr, 0, true, false);
    // Qt tends to carry the maximised state from one subwindow to the next, so the active window
    // is made normal to show that the opener maximises the new one itself.
    first->GetFirstView()->GetParentFrame()->GetSubWindow()->showNormal();
    // The first number is twice the file id and the second is the entry's number, so 2 leads to
    // IDS_B.
    const CResourceKey keyB(file * 2, 2, TypeStringTable);
    CResourceDoc* document = opener.OpenTable(TypeStringTable, &keyB, 0, false, false);
    ASSERT_NE(document, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(IsMaximized(document));
    auto* editor = static_cast<CStringTableEditor*>(document->GetFirstView());
    EXPECT_EQ(editor->Grid().GetRowCount(), 3);
    EXPECT_EQ(editor->Grid().GetCellText(editor->Grid().GetCaretRow(), 1), "IDS_B");
    // Opening again activates the document and selects the item with the caret in the target column.
    opener.OpenTable(TypeStringTable, nullptr, 0, true, false);
    const CResourceKey keyC(file * 2, 3, TypeStringTable);
    // The request names the file but gets the General document, which serves it. The conditional
    // document was activated just before, so the active frame must change back.
    EXPECT_EQ(opener.OpenTable(TypeStringTable, &keyC, file, false, false), document);
    EXPECT_EQ(ActiveFrame()->GetActiveDocument(), document);
    EXPECT_EQ(editor->Grid().GetCellText(editor->Grid().GetCaretRow(), 1), "IDS_C");
    // An item number 0 only activates.
    const CResourceKey whole(file * 2, 0, TypeStringTable);
    EXPECT_EQ(opener.OpenTable(TypeStringTable, &whole, 0, false, false), document);
    // The caret stays where the previous opening put it.
    EXPECT_EQ(editor->Grid().GetCellText(editor->Grid().GetCaretRow(), 1), "IDS_C");
}

TEST_F(EditorOpeningTest, AResourceDocumentIsKeyedByItsResource) {
    auto* about = AddResource<CDialogResource>(kApp, "IDD_ABOUT", 1, false);
    auto* other = AddResource<CDialogResource>(kApp, "IDD_OTHER", 2, false);
    // Has the same number as IDD_ABOUT, but is a different resource of another kind.
    auto* menu = AddResource<CMenuResource>(kApp, "IDR_MAIN", 1, false);
    CMultiDocTemplate* dialogs = RegisterRecorder(TypeDialog);
    RegisterRecorder(TypeMenu, false);

    const CResourceKey item(1, 4, TypeDialog);
    CResourceDoc* document = opener.OpenResource(about, &item);
    ASSERT_NE(document, nullptr);
    // Kept now, because opening the second dialog replaces lastView.
    CRecordingView* view = lastView;
    EXPECT_EQ(document->GetTitle(), "IDD_ABOUT (Dialogs), app.rc");
    EXPECT_EQ(document->GetResource(), about);
    EXPECT_TRUE(IsMaximized(document));
    ASSERT_EQ(view->filled.size(), 1u);
    EXPECT_EQ(view->filled[0], &item);
    // A second resource gets its own document; opening the first again activates it and selects.
    CResourceDoc* second = opener.OpenResource(other, nullptr);
    EXPECT_NE(second, document);
    // The view is not filled again: the key goes to selectItem this time, so selected grows to one
    // while filled stays at one.
    EXPECT_EQ(opener.OpenResource(about, &item), document);
    EXPECT_EQ(ActiveFrame()->GetActiveDocument(), document);
    ASSERT_EQ(view->selected.size(), 1u);
    EXPECT_EQ(view->selected[0], item);
    EXPECT_EQ(view->filled.size(), 1u);
    // Item number 0 stands for the whole resource, so reopening with it adds no selection.
    const CResourceKey noItem(1, 0, TypeDialog);
    opener.OpenResource(about, &noItem);
    EXPECT_EQ(view->selected.size(), 1u);
    EXPECT_EQ(dialogs->GetDocuments().size(), 2u);
    // The editor of a resource is found and activated; a kind without selection only activates.
    EXPECT_EQ(opener.FindEditorOf(other), second);
    // FindEditorOf does more than look up: it also brings the editor it finds to the front.
    EXPECT_EQ(ActiveFrame()->GetActiveDocument(), second);
    CResourceDoc* menuDocument = opener.OpenResource(menu, nullptr);
    // Menus were registered without selectItem, so the item in the key has no effect and the open
    // document is returned.
    EXPECT_EQ(opener.OpenResource(menu, &item), menuDocument);
    EXPECT_EQ(opener.FindEditorOf(menu), menuDocument);
    EXPECT_EQ(opener.FindEditorOf(nullptr), nullptr);
}

TEST_F(EditorOpeningTest, AKindWithoutAnEditorOrRefusedOpensNothing) {
    auto* about = AddResource<CDialogResource>(kApp, "IDD_ABOUT", 1, false);
    CTextPiece typeName(0x409);
    typeName.SetText("BLOB");
    auto* blob = AddResource<CUserResource>(kApp, "IDR_BLOB", 1, false, typeName);
    // No editor for dialogs is registered in this test, so there is no template to open the
    // resource with.
    EXPECT_EQ(opener.OpenResource(about, nullptr), nullptr);
    RegisterRecorder(TypeUserResource);
    allowOpen = false;
    // The kind is registered here, but its canOpen callback refuses.
    EXPECT_EQ(opener.OpenResource(blob, nullptr), nullptr);
    allowOpen = true;
    CResourceDoc* document = opener.OpenResource(blob, nullptr);
    ASSERT_NE(document, nullptr);
    // A user resource's document is not "the editor of" it.
    EXPECT_EQ(opener.FindEditorOf(blob), nullptr);
    // The direct lookup by template and resource does find the document, so only FindEditorOf
    // leaves this kind out.
    EXPECT_EQ(opener.FindResourceDocument(opener.GetTemplate(TypeUserResource), blob), document);
    // Neither the missing editor nor the refusal left a child frame behind.
    EXPECT_TRUE(frame.GetChildFrames().size() == 1);
}

TEST_F(EditorOpeningTest, CloseOnAnEditorClosesTheProjectThroughTheApplication) {
    AddEntry(kApp, "IDS_A", 1);
    CResourceDoc* document = opener.OpenTable(TypeStringTable, nullptr, 0, false, false);
    ASSERT_NE(document, nullptr);
    constexpr UINT close = 57602;
    // Nobody handles the command yet, neither the document nor the application, so it is disabled.
    EXPECT_FALSE(document->UpdateCommand(close).enabled);
    int closes = 0;
    winApp.OnCommand(close, [&] { ++closes; });
    // The document has gained no handler of its own; the command is enabled because it is routed
    // on to the application.
    EXPECT_TRUE(document->UpdateCommand(close).enabled);
    EXPECT_TRUE(document->ExecuteCommand(close));
    EXPECT_EQ(closes, 1);
}

} // namespace
