// The dialog editor among the program's editors: opening a dialog resource through the shell's editor
// opener makes its document, its split frame (the dialog above, its texts below) maximised and filled;
// opening it again reuses the document and selects the item's row; the document's file commands reach
// the application after storing the coordinates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMdiSubWindow>
#include <optional>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditorregistration.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "editors/dlgtexteditor.h"
#include "host/editoropener.h"
#include "host/resourcedoc.h"
#include "model/languagelist.h"
#include "model/resourcekey.h"
#include "model/ui/fonttextmeasurer.h"
#include "parsing/store/storebuilder.h"
#include "platform/nls/nls.h"
#include "platform/registry/profile.h"
#include "platform/treegrid/sfttree.h"
#include "tests/dialogeditor/ui/dlgeditfixture.h"
#include "tests/shell/workspacetest.h"
#include "tests/support/openproject.h"
#include "tests/support/qt/screenshots.h"

namespace {

const std::string kScript = "\n#define IDD_SETTINGS 101" + dlgedittest::SettingsScript("IDD_SETTINGS");

class DlgEditShell : public workspacetest::ProjectFixture, protected dlgedittest::CSettingsFolders {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            CStoreBuilder(CAppRun(), project.GetStore()).ParseRCText(kScript, "/work/project/dialog.rc"));
        ASSERT_EQ(project.GetStore().GetResources(TypeDialog).size(), 1u);
        dialog = static_cast<CDialogResource*>(project.GetStore().GetResources(TypeDialog).front());
        winApp.SetMainWnd(&frame);
        frame.resize(900, 700);
        frame.show();
        docTemplate = RegisterDialogEditor(opener);
    }
    void TearDown() override {
        for (const auto& t : winApp.GetDocTemplates())
            t->CloseAllDocuments();
        QApplication::processEvents();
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

    CMeasurerGuard measurerGuard;
    CWinApp winApp;
    CMDIFrameWnd frame;
    CEditorOpener opener{winApp, [this] { return &project; }};
    CMultiDocTemplate* docTemplate = nullptr;
    CDialogResource* dialog = nullptr;

    // Every text of the dialog translated (UTF-8 given, stored in the target language's code page).
    void Translate(LCID target, const std::vector<std::string>& texts) {
        const UINT codePage = nls::GetLocaleAnsiCodePage(target);
        const auto piece = [&](const std::string& utf8) {
            CTextPiece translated(target);
            translated.SetText("\"" + nls::FromUtf8(codePage, utf8).value_or(utf8) + "\"");
            return translated;
        };
        dialog->GetCaption().SetTarget(CAppRun(), piece(texts.at(0)));
        std::size_t next = 1;
        for (const auto& item : dialog->GetItems())
            if (const std::string& source = item->GetText().GetSource().GetText();
                !source.empty() && source != "\"\"" && next < texts.size())
                item->GetText().SetTarget(CAppRun(), piece(texts[next++]));
    }
};

} // namespace

TEST_F(DlgEditShell, OpeningADialogMakesItsSplitFrameMaximisedAndFilled) {
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(opener.GetTemplate(TypeDialog), docTemplate);
    EXPECT_EQ(document->GetProject(), &project);
    EXPECT_EQ(document->GetDialog(), dialog);
    EXPECT_FALSE(document->IsModified()) << "opening moves nothing";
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
}

TEST_F(DlgEditShell, OpeningAgainReusesTheDocument) {
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    CItemCounters counters; // the numbers a project gives the items
    dialog->NumberItems(counters);
    const CDialogItem* keep = dialog->GetItems()[2].get(); // the item asked for
    const CResourceKey item(dialog->GetKey().KeyNumber, keep->GetItemNumber(), TypeDialog);
    EXPECT_EQ(Open(&item), document);
    EXPECT_EQ(TextsOf(*document).GetItem(TextsOf(*document).Grid().GetCaretRow()), keep)
        << "the row of the item asked for";
    EXPECT_EQ(docTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(opener.FindDocumentOf(dialog), document);
    CDlgTextEditor& texts = TextsOf(*document);
    EXPECT_EQ(document->GetDialogView()->GetTextEditor(), &texts);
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

// The dialog of a document without a path keeps its auto-save copy in the user's data folder under a
// name of its own, never in a file "~" of the current folder.
TEST_F(DlgEditShell, AutoSaveCopiesGoToTheUsersFolderNeverToTheCurrentOne) {
    CTempDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(current.Path())));
    WriteProfileInt("Settings", "AutoSave", 30);
    CDlgEditDoc* document = Open();
    ASSERT_NE(document, nullptr);
    CDlgEditFrame& dialogFrame = FrameOf(*document);
    EXPECT_EQ(dialogFrame.GetAutoSaveTimer().interval(), 30000);
    document->SetModifiedFlag(true);
    dialogFrame.OnAutoSave();
    const QStringList left =
        QDir(QString::fromStdString(current.Path())).entryList(QDir::Files | QDir::Hidden);
    QDir::setCurrent(before);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    const std::string copy = dialogFrame.GetWrittenCopy();
    EXPECT_EQ(copy.rfind(data.Path() + "/", 0), 0u) << copy;
    EXPECT_TRUE(document->IsModified()) << "a copy is no save";
}

// With the program's measurer, the dialog faces' stand-in gives the base units of Windows (6 x 13), and
// a dialog translated to Japanese opens and measures: its texts are drawn (screenshots in a Latin and a
// Japanese target font).
TEST_F(DlgEditShell, OpensAndMeasuresInLatinAndJapaneseTargetFonts) {
    const QStringList substitutedBefore = QFont::substitutions();
    CTextMeasurer* fixed = InstallFontTextMeasurer();
    // The language list as the program loads it with its settings: the fonts' faces and character sets.
    if (app.languageList.GetCount() == 0) app.languageList.LoadDefaults();
    struct Case {
        LCID target;
        const char* shot;
        std::vector<std::string> texts;
    } cases[] = {
        {0x407,
         "dlgeditshell_latin",
         {"Einstellungen", "&Name:", "&Alten Namen behalten", "OK", "Abbrechen"}},
        {0x411, "dlgeditshell_japanese", {"設定", "名前(&N):", "古い名前を保持する(&K)", "OK", "キャンセル"}},
    };
    for (const Case& c : cases) {
        // The open project of the target language (the fixture's is German).
        std::optional<COpenTestProject> other;
        if (c.target != project.GetTargetLcid()) {
            other.emplace();
            other->SetProperties("P", "V", "1", 0x409, c.target);
        }
        Translate(c.target, c.texts);
        CDlgEditDoc* document = Open();
        ASSERT_NE(document, nullptr) << c.shot;
        CDlgEditView& view = *document->GetDialogView();
        EXPECT_EQ(view.GetTargetLcid(), c.target);
        // Liberation Sans at 8 points: 6 units across as on Windows; its line is 12 or 13 pixels high.
        EXPECT_EQ(view.GetDialogBaseUnits().cx, 6) << c.shot;
        EXPECT_GE(view.GetDialogBaseUnits().cy, 12) << c.shot;
        EXPECT_LE(view.GetDialogBaseUnits().cy, 13) << c.shot;
        EXPECT_EQ(view.GetObjects().size(), 5u) << c.shot;
        testshots::Save(*FrameOf(*document).GetSubWindow(), "dialogeditor", c.shot);
        docTemplate->CloseAllDocuments();
        QApplication::processEvents();
    }
    AfxGetAppContext()->textMeasurer = fixed;
    // The stand-ins leave with the measurer: later tests draw in the faces they had.
    for (const QString& face : QFont::substitutions())
        if (!substitutedBefore.contains(face)) QFont::removeSubstitutions(face);
}
