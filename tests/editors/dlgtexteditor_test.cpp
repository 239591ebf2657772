// The dialog text editor with a recording dialog-editor peer: its rows, typed captions and control
// texts reaching the dialog view and the form objects, the selection kept in step both ways, the
// maximum lengths and the flag commands.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <map>

#include "editors/dlgtexteditor.h"
#include "model/dialogresource.h"
#include "model/languagelist.h"
#include "model/resourcekey.h"
#include "platform/framework/cmdtarget.h"
#include "tests/editors/editorfixture.h"
#include "tests/editors/screenshotfolder.h"
#include "tests/support/textpieces.h"

namespace {

// A control's form object that keeps what it was given.
struct RecordingFormObject : IDialogFormObject {
    void SetText(const std::string& text, LCID lcid) override {
        texts.push_back(text);
        lcids.push_back(lcid);
    }
    void SetFont(const LOGFONT& font) override { charSets.push_back(font.lfCharSet); }
    void Invalidate() override { ++invalidations; }
    std::vector<std::string> texts;
    std::vector<LCID> lcids;
    std::vector<int> charSets;
    int invalidations = 0;
};

// The dialog editor's side: every call as a line ("caption <target>", "select <id>", "frame",
// "sheet 1"); form objects for the controls it was given.
struct RecordingPeer : IDialogEditorPeer {
    void UpdateCaption() override {
        calls.push_back("caption " + dialog->GetCaption().GetTarget().GetText());
    }
    void SelectItemObject(CDialogItem* item) override { calls.push_back("select " + item->GetIdText()); }
    void SelectDialogFrame() override { calls.push_back("frame"); }
    void PostSheetUpdate(bool active) override { calls.push_back(active ? "sheet 1" : "sheet 0"); }
    IDialogFormObject* FindObjectForItem(CDialogItem* item) override {
        const auto found = objects.find(item);
        return found == objects.end() ? nullptr : &found->second;
    }
    bool IsDialogView(const CView* view) const override { return view && view == dialogView; }

    CDialogResource* dialog = nullptr;
    const CView* dialogView = nullptr;
    std::vector<std::string> calls;
    std::map<CDialogItem*, RecordingFormObject> objects;
};

// Japanese target: the target font's character set (128) tells it from the source font's (0).
class DlgTextEditorTest : public EditorTest {
protected:
    LCID TargetLanguage() const override { return 0x411; }

    CDialogItem* AddControl(const std::string& keyword, const std::string& id, const std::string& text,
                            const std::string& style = "", bool withObject = true) {
        CDialogItem* item = dialog->AddItem(TextPiece(keyword), TextPiece(id));
        item->GetText().GetSource() = TextPiece("\"" + text + "\"");
        item->GetStyle() = TextPiece(style);
        item->SetItemNumber(int(dialog->GetItems().size()));
        if (withObject) peer.objects[item];
        return item;
    }
    void Translate(CTransPiece& piece, const std::string& target, DWORD more = 0) {
        CTextPiece t(TargetLanguage());
        t.SetText("\"" + target + "\"");
        piece.SetTarget(CAppRun(), t);
        if (more) piece.GetFlags().Set(more);
    }
    CDlgTextEditor& OpenDialog(const CResourceKey* key = nullptr) {
        editor = std::make_unique<CDlgTextEditor>();
        editor->SetPeer(&peer);
        editor->resize(900, 420);
        editor->show();
        editor->activateWindow();
        editor->OnInitialUpdate();
        QApplication::processEvents();
        editor->ShowDialog(dialog.get(), key);
        QApplication::processEvents();
        peer.calls.clear();
        return *editor;
    }
    void SetUp() override {
        EditorTest::SetUp();
        app.languageList.LoadDefaults(); // the language fonts' character sets
        dialog = std::make_unique<CDialogResource>(0, TextPiece("IDD_ABOUT"));
        dialog->GetCaption().GetSource() = TextPiece("\"About\"");
        peer.dialog = dialog.get();
    }
    void TearDown() override {
        editor.reset();
        app.languageList.RemoveAll();
        EditorTest::TearDown();
    }
    CSftTree& Rows() { return editor->Grid(); }
    std::string Text(int row, int column) { return Rows().GetCellText(row, column).toStdString(); }
    int RowOf(CDialogItem* item) {
        for (int row = 1; row < Rows().GetRowCount(); ++row)
            if (editor->GetItem(row) == item) return row;
        return -1;
    }
    void ClickRow(int row) {
        QRect rect;
        ASSERT_TRUE(Rows().GetCellRect(row, COL_SOURCE, rect));
        QTest::mouseClick(Rows().viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
    // Opens the in-place editor on the caret row; null when none opens.
    CStringEdit* EditCaretRow() {
        editor->EditTargetCell();
        QApplication::processEvents();
        return editor->GetInPlaceEditor();
    }

    std::unique_ptr<CDialogResource> dialog;
    RecordingPeer peer;
    std::unique_ptr<CDlgTextEditor> editor;
};

} // namespace

TEST_F(DlgTextEditorTest, RowsShowCaptionThenControlsWithOnePairOfQuotesRemoved) {
    AddControl("LTEXT", "IDC_NAME", "Say \"\"hi\"\"");
    CDialogItem* ok = AddControl("DEFPUSHBUTTON", "IDOK", "OK");
    Translate(ok->GetText(), "Kakunin");
    AddControl("CONTROL", "IDC_EMPTY", "");
    OpenDialog();
    ASSERT_EQ(Rows().GetRowCount(), 4);
    const std::vector<std::vector<std::string>> expected = {
        {"IDD_ABOUT", "About", "About"},
        {"IDC_NAME", "Say \"\"hi\"\"", "Say \"\"hi\"\""},
        {"IDOK", "OK", "Kakunin"}, // translated: its target
        {"IDC_EMPTY", "", ""},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(Text(row, column), expected[std::size_t(row)][std::size_t(column - 1)])
                << row << column;
    EXPECT_EQ(Rows().GetCaretRow(), 0);
    EXPECT_EQ(editor->SourceField().toPlainText(), "About");
    // A change made elsewhere (the document's update) reaches the rows, the caption and the controls.
    Translate(dialog->GetCaption(), "Joho");
    Translate(ok->GetText(), "Hai");
    editor->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(Text(0, COL_TARGET), "Joho");
    EXPECT_EQ(Text(2, COL_TARGET), "Hai");
    EXPECT_NE(std::find(peer.calls.begin(), peer.calls.end(), "caption \"Joho\""), peer.calls.end());
    EXPECT_EQ(peer.objects[ok].texts.back(), "Hai");
    // Select All on the grid selects every row; the view follows the caret row.
    Rows().setFocus();
    peer.calls.clear();
    editor->OnCmdMsg(ID_CMD_SELECT_ALL, CmdCode::Command, nullptr);
    EXPECT_EQ(Rows().GetSelectedCount(), 4);
    EXPECT_EQ(peer.calls, (std::vector<std::string>{"frame"}));
}

// A dialog read from a German module of an English project: the source column's title names German.
TEST_F(DlgTextEditorTest, TheSourceTitleOfADialogFromAModuleNamesItsLanguage) {
    dialog->SetFromScript(false);
    dialog->SetBinaryWord(0x0407);
    dialog->GetCaption().GetSource() = TextPiece("\"Info\"");
    AddControl("DEFPUSHBUTTON", "IDOK",
               "Schlie\xDF"
               "en");
    OpenDialog();
    EXPECT_EQ(Rows().GetColumns()[2].title, "Original Text - German (Germany)");
    EXPECT_EQ(Rows().GetColumns()[3].title, "Translated Text - Japanese");
}

TEST_F(DlgTextEditorTest, TypingACaptionRepaintsTheDialogViewOncePerChangeAndUndoRestoresIt) {
    OpenDialog();
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field.GetText(), ""); // an untranslated caption's field starts empty
    peer.calls.clear();
    QTest::keyClicks(&field, "A\"b");
    const std::vector<std::string> calls = {"caption \"A\"", "caption \"A\"\"\"", "caption \"A\"\"b\""};
    EXPECT_EQ(peer.calls, calls); // the quote doubled: a valid script string
    EXPECT_TRUE(dialog->GetCaption().IsTranslated());
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(Text(0, COL_TARGET), "A\"\"b"); // as stored, the way the source column writes quotes
    // Undo back to the empty field: the caption is untranslated again, and the view told so.
    for (int i = 0; i < 3 && !field.GetText().isEmpty(); ++i)
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.GetText(), "");
    EXPECT_FALSE(dialog->GetCaption().IsTranslated());
    EXPECT_EQ(peer.calls.back(), "caption ");
    EXPECT_EQ(Text(0, COL_TARGET), "About");
}

TEST_F(DlgTextEditorTest, ATranslatedCaptionKeepsItsTextWhenTheFieldGetsTheFocus) {
    // The caption's own state decides, not the dialog's flags (which say untranslated here).
    Translate(dialog->GetCaption(), "Joho");
    OpenDialog();
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field.GetText(), "Joho");
    field.moveCursor(QTextCursor::End);
    QTest::keyClicks(&field, "!");
    EXPECT_EQ(dialog->GetCaption().GetTarget().GetText(), "\"Joho!\"");
}

TEST_F(DlgTextEditorTest, ATypedControlTextReachesItsFormObjectUnescapedInTheFontOfItsState) {
    struct Case {
        const char* keyword;
        const char* style;
        const char* typed;
        const char* shown; // what the form object gets
    };
    const Case cases[] = {
        {"LTEXT", "", "One\\tTwo\\nThree", "One\tTwo\nThree"},    // static text: every escape
        {"PUSHBUTTON", "", "One\\nTwo\\tThree", "OneTwo\tThree"}, // the control's own: line breaks go
        {"PUSHBUTTON", "BS_MULTILINE", "One\\nTwo", "One\nTwo"},  // multi-line button
        {"CONTROL", "", "Say \"hi\"", "Say \"hi\""},              // a typed quote stays one
    };
    std::vector<CDialogItem*> items;
    for (const Case& c : cases)
        items.push_back(AddControl(c.keyword, "IDC_" + std::to_string(items.size()), "Src", c.style));
    if (auto* control = items.back()) control->GetClass() = TextPiece("\"Button\"");
    CDialogItem* bare = AddControl("LTEXT", "IDC_BARE", "No object", "", false);
    OpenDialog();
    CCellEdit& field = editor->TargetField();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rows().setFocus();
        editor->SuppressViewSync(true);
        editor->SelectItem(items[i]);
        field.setFocus();
        QApplication::processEvents();
        QTest::keyClicks(&field, cases[i].typed);
        const RecordingFormObject& object = peer.objects[items[i]];
        ASSERT_FALSE(object.texts.empty()) << i;
        EXPECT_EQ(object.texts.back(), cases[i].shown) << i;
        EXPECT_EQ(object.lcids.back(), 0x411u) << i;
        EXPECT_EQ(object.charSets.back(), 128) << i; // the target font
        EXPECT_EQ(object.invalidations, int(object.texts.size())) << i;
    }
    // Typed as its source, the text is Source = Target: shown in the source language and font.
    RecordingFormObject& first = peer.objects[items[0]];
    Rows().setFocus();
    editor->SuppressViewSync(true);
    editor->SelectItem(items[0]);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, "Src");
    EXPECT_TRUE(items[0]->GetText().TestFlags(Translated | SourceEqualsTarget));
    EXPECT_EQ(first.texts.back(), "Src");
    EXPECT_EQ(first.lcids.back(), 0x409u);
    EXPECT_EQ(first.charSets.back(), 0);
    // A control without a form object: stored and shown in the grid only.
    Rows().setFocus();
    editor->SuppressViewSync(true);
    editor->SelectItem(bare);
    field.setFocus();
    QTest::keyClicks(&field, "Nur");
    EXPECT_EQ(bare->GetText().GetTarget().GetText(), "\"Nur\"");
    EXPECT_EQ(Text(RowOf(bare), COL_TARGET), "Nur");
}

// Unlike the string table editor, the dialog's text pane stores a target typed exactly as the source on
// an untranslated row: it becomes Source = Target.
TEST_F(DlgTextEditorTest, ATargetTypedAsItsSourceIsStoredOnAnUntranslatedRow) {
    CDialogItem* item = AddControl("PUSHBUTTON", "IDC_X", "X", "");
    OpenDialog();
    CCellEdit& field = editor->TargetField();
    Rows().setFocus();
    editor->SuppressViewSync(true);
    editor->SelectItem(item);
    field.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(item->GetText().IsTranslated());
    QTest::keyClicks(&field, "X");
    EXPECT_TRUE(item->GetText().TestFlags(Translated | SourceEqualsTarget));
    EXPECT_EQ(item->GetText().GetTarget().GetText(), "\"X\"");
}

TEST_F(DlgTextEditorTest, SelectionGoesToTheViewAndComesBackWithoutEcho) {
    CDialogItem* name = AddControl("LTEXT", "IDC_NAME", "Name");
    CDialogItem* ok = AddControl("DEFPUSHBUTTON", "IDOK", "OK");
    OpenDialog();
    // A row chosen in the grid selects its object; the dialog row selects the dialog itself.
    ClickRow(RowOf(ok));
    ClickRow(0);
    EXPECT_EQ(peer.calls, (std::vector<std::string>{"select IDOK", "frame"}));
    // The view's selection selects the row and calls nothing back.
    peer.calls.clear();
    struct Case {
        CDialogItem* item;
        int row;
    };
    for (const Case& c : {Case{name, RowOf(name)}, Case{nullptr, 0}, Case{ok, RowOf(ok)}}) {
        editor->SuppressViewSync(true);
        editor->SelectItem(c.item);
        EXPECT_EQ(Rows().GetCaretRow(), c.row);
        EXPECT_EQ(Rows().GetSelectedCount(), 1);
        EXPECT_EQ(editor->SourceField().toPlainText().toStdString(), Text(c.row, COL_SOURCE));
    }
    editor->SuppressViewSync(true);
    editor->SelectItem(nullptr, true);
    EXPECT_EQ(Rows().GetSelectedCount(), 3);
    EXPECT_TRUE(peer.calls.empty());
    // Without the suppression (the program's own selection) the view follows.
    editor->SelectItem(name);
    EXPECT_EQ(peer.calls, (std::vector<std::string>{"select IDC_NAME"}));

    // Select keys: item number 0 is the dialog row; a number that names no control selects nothing.
    const CResourceKey dialogKey(1, 0, TypeDialog), okKey(1, ok->GetItemNumber(), TypeDialog),
        missing(1, 99, TypeDialog);
    editor->ShowDialog(dialog.get(), &okKey);
    EXPECT_EQ(Rows().GetCaretRow(), RowOf(ok));
    editor->ShowDialog(dialog.get(), &missing);
    EXPECT_EQ(Rows().GetCaretRow(), RowOf(ok));
    editor->ShowDialog(dialog.get(), &dialogKey);
    EXPECT_EQ(Rows().GetCaretRow(), 0);

    // Activation tells the property sheet, except between the two panes.
    const CView dialogView;
    peer.dialogView = &dialogView;
    peer.calls.clear();
    editor->OnPaneActivation(true, nullptr);
    editor->OnPaneActivation(false, &dialogView);
    editor->OnPaneActivation(true, &dialogView);
    editor->OnPaneActivation(false, nullptr);
    EXPECT_EQ(peer.calls, (std::vector<std::string>{"sheet 1", "sheet 0"}));
}

TEST_F(DlgTextEditorTest, MaximumLengthsUseTheSystemMaximumOf255) {
    CDialogItem* limited = AddControl("LTEXT", "IDC_LIMITED", "Forty");
    limited->GetText().SetExtraText("40");
    CDialogItem* free = AddControl("LTEXT", "IDC_FREE", "Free");
    CDialogItem* locked = AddControl("LTEXT", "IDC_LOCKED", "Fixed");
    Translate(locked->GetText(), "Kotei", Locked);
    OpenDialog();
    // Max 300 on the caption: invalid, the system maximum is stored, and the Log says so.
    editor->MaxField().setText("300");
    editor->ApplyMaxLength();
    EXPECT_EQ(dialog->GetCaption().GetExtraText(), "255");
    EXPECT_TRUE(dialog->IsModified());
    ASSERT_FALSE(app.output.Texts(OutputPane::Log).empty());
    EXPECT_EQ(
        app.output.Texts(OutputPane::Log).back(),
        "An invalid maximum length was specified. Setting the maximum length to the OS-defined max: 255.");
    // The in-place editor takes the stored maximum, else 255; a Locked text opens none.
    struct Case {
        CDialogItem* item;
        int limit; // 0: no editor
    };
    for (const Case& c : {Case{limited, 40}, Case{free, 255}, Case{locked, 0}}) {
        editor->SelectItem(c.item);
        CStringEdit* inPlace = EditCaretRow();
        EXPECT_EQ(inPlace ? inPlace->Rules().GetLimit() : 0, c.limit) << c.item->GetIdText();
        if (inPlace) QTest::keyClick(inPlace, Qt::Key_Escape);
    }
    // A Locked caption opens none either.
    dialog->GetCaption().SetLocked(true);
    editor->SelectItem(nullptr);
    EXPECT_EQ(EditCaretRow(), nullptr);
}

TEST_F(DlgTextEditorTest, InPlaceEditStoresOnlyAChangedText) {
    CDialogItem* name = AddControl("LTEXT", "IDC_NAME", "Name");
    CDialogItem* next = AddControl("LTEXT", "IDC_NEXT", "Next");
    OpenDialog();
    // Enter on an untouched editor of an untranslated row stores nothing (no empty text).
    for (int row : {0, RowOf(name)}) {
        editor->SelectItem(row == 0 ? nullptr : name);
        CStringEdit* inPlace = EditCaretRow();
        ASSERT_NE(inPlace, nullptr);
        QTest::keyClick(inPlace, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_FALSE(dialog->GetCaption().IsTranslated());
    EXPECT_FALSE(name->IsTranslated());
    EXPECT_FALSE(dialog->IsModified());
    // A typed text is stored, shown in the control, and the caret moves to the next row.
    editor->SelectItem(name);
    CStringEdit* inPlace = EditCaretRow();
    ASSERT_NE(inPlace, nullptr);
    QTest::keyClicks(inPlace, "Namae");
    QTest::keyClick(inPlace, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(name->GetText().GetTarget().GetText(), "\"Namae\"");
    EXPECT_EQ(peer.objects[name].texts.back(), "Namae");
    EXPECT_EQ(Rows().GetCaretRow(), RowOf(next));
}

TEST_F(DlgTextEditorTest, FlagCommandsMarkTheDialogModifiedAndSkipWhatTheyMayNotChange) {
    CDialogItem* item = AddControl("LTEXT", "IDC_TEXT", "Text");
    Translate(item->GetText(), "Tekisuto");
    OpenDialog();
    editor->SelectItem(item);
    const int row = RowOf(item);
    const std::function<void()> finalize = [this] { editor->ToggleFinalized(); },
                                lock = [this] { editor->ToggleLocked(); },
                                untranslate = [this] { editor->Untranslate(); },
                                same = [this] { editor->SetSourceEqualsTarget(); };
    struct Step {
        const std::function<void()>* command;
        DWORD flagsAfter; // of the item's text
        bool modifies;
    };
    const Step steps[] = {
        {&finalize, Translated | Finalized, true},
        {&same, Translated | Finalized, false}, // Finalized: nothing
        {&untranslate, Translated | Finalized, false},
        {&finalize, Translated, true},
        {&lock, Translated | Locked, true},
        {&untranslate, Translated | Locked, false}, // Locked: nothing
        {&lock, Translated, true},
        {&same, Translated | SourceEqualsTarget, true},
        {&untranslate, 0, true},
    };
    int index = 0;
    for (const Step& step : steps) {
        dialog->SetModified(false);
        (*step.command)();
        EXPECT_EQ(item->GetText().GetFlags().GetBits(), step.flagsAfter) << index;
        EXPECT_EQ(dialog->IsModified(), step.modifies) << index;
        EXPECT_EQ(Rows().IsRowReadOnly(row), bool(step.flagsAfter & Locked)) << index;
        ++index;
    }
    EXPECT_EQ(Text(row, COL_TARGET), "Text");
    EXPECT_EQ(peer.objects[item].texts.back(), "Text");
    // Source = Target on the caption repaints the view with the source as target.
    editor->SelectItem(nullptr);
    peer.calls.clear();
    editor->SetSourceEqualsTarget();
    EXPECT_TRUE(dialog->GetCaption().TestFlags(Translated | SourceEqualsTarget));
    EXPECT_EQ(peer.calls.back(), "caption \"About\"");
}

TEST_F(DlgTextEditorTest, ASecondShowDialogKeepsTheRowsAndTheCaretRowsOwnLook) {
    dialog->GetCaption().SetLocked(true);
    CDialogItem* item = AddControl("LTEXT", "IDC_TEXT", "Text");
    OpenDialog();
    editor->SelectItem(item);
    CDialogResource other(0, TextPiece("IDD_OTHER"));
    editor->ShowDialog(&other, nullptr);
    EXPECT_EQ(editor->GetDialog(), dialog.get());
    EXPECT_EQ(Text(0, COL_ID), "IDD_ABOUT");
    EXPECT_FALSE(Rows().IsRowReadOnly(RowOf(item))); // not the caption's Locked look
    EXPECT_TRUE(Rows().IsRowReadOnly(0));
    // The frame's layout message scrolls the form back to its top-left.
    editor->resize(200, 80);
    QApplication::processEvents();
    auto* scroll = editor->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    SendMessage(editor.get(), WM_DLGTEXT_SCROLL_HOME);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
}

// German targets for the picture (the test machine has no Japanese font).
class GermanDlgTextEditorTest : public DlgTextEditorTest {
protected:
    LCID TargetLanguage() const override { return 0x407; }
};

TEST_F(GermanDlgTextEditorTest, Screenshot) {
    Translate(dialog->GetCaption(), "Info \xFC"
                                    "ber das Programm");
    CDialogItem* translated = AddControl("LTEXT", "IDC_VERSION", "Version 1.0");
    Translate(translated->GetText(), "Fassung 1.0");
    CDialogItem* same = AddControl("LTEXT", "IDC_COPYRIGHT", "Copyright (C) 2026");
    Translate(same->GetText(), "Copyright (C) 2026");
    CDialogItem* finalized = AddControl("DEFPUSHBUTTON", "IDOK", "OK");
    Translate(finalized->GetText(), "Gut", Finalized);
    CDialogItem* locked = AddControl("PUSHBUTTON", "IDCANCEL", "Cancel");
    Translate(locked->GetText(), "Abbrechen", Locked);
    AddControl("LTEXT", "IDC_STATIC", "Untranslated text");
    OpenDialog();
    editor->resize(900, 400); // the form follows the view's size
    editor->SelectItem(translated);
    QApplication::processEvents();
    ASSERT_TRUE(editor->grab().toImage().save(EditorScreenshotFolder() + "/dlgtexteditor.png"));
    EXPECT_EQ(Rows().GetCaretRow(), RowOf(translated));
}
