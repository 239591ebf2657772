// The version information editor and its language dialog: key display forms, the two-level fill, the
// block key chosen in the dialog (and carried into the VarFileInfo value), value editing and the
// commands that block rows refuse, the dialog's own rules, and a screenshot of two blocks.
#include <QComboBox>
#include <QLineEdit>

#include "editors/verinfoeditor.h"
#include "editors/versionlanguagedlg.h"
#include "editors/versionrules.h"
#include "model/languagelist.h"
#include "model/versioninfo.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "tests/editors/editorfixture.h"
#include "tests/support/apprun.h"
#include "tests/support/qt/screenshots.h"

namespace {

CTextPiece Text(const std::string& text, LCID lcid = 0x409) {
    CTextPiece piece(lcid);
    piece.SetText(text);
    return piece;
}

class VerInfoEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (app.languageList.GetCount() == 0) app.languageList.LoadDefaults();
    }
    // A block under the key with the given values: pairs of a name without quotes and a source text.
    CVersionStringBlock* AddBlock(const std::string& key,
                                  const std::vector<std::pair<std::string, std::string>>& values) {
        CVersionStringBlock* block = resource.AddBlock(Text("\"" + key + "\""), "\"" + key + "\"");
        for (const auto& [name, value] : values)
            block->ParseString(CAppRun(), Text("\"" + name + "\""), Text("\"" + value + "\""));
        return block;
    }
    CVerInfoEditor& OpenVersion() {
        version = std::make_unique<CVerInfoEditor>();
        version->resize(900, 420);
        version->show();
        version->OnInitialUpdate();
        version->SetLanguageAsker([this](QWidget*, DWORD& language, DWORD& codePage) {
            asked.push_back({language, codePage});
            language = answerLanguage;
            codePage = answerCodePage;
            return answerOk;
        });
        QApplication::processEvents();
        version->ShowVersionInfo(&resource, nullptr);
        return *version;
    }
    CSftTree& VGrid() { return version->Grid(); }
    std::string VCell(int row, int column) { return VGrid().GetCellText(row, column).toStdString(); }
    void TearDown() override {
        version.reset();
        EditorTest::TearDown();
    }

    CVersionInfoResource resource{0, Text("VS_VERSION_INFO")};
    std::unique_ptr<CVerInfoEditor> version;
    std::vector<std::pair<DWORD, DWORD>> asked;
    DWORD answerLanguage = 0x407, answerCodePage = 1252;
    bool answerOk = true;
};

} // namespace

TEST_F(VerInfoEditorTest, KeyDisplayForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"040904b0", "English (USA), Unicode (040904b0)"},
        {"\"040904E4\"", "English (USA), Windows, Multilingual (040904E4)"},
        {"7fff04b0", "(Unknown language), Unicode (7fff04b0)"},
        {"04091234", "English (USA), (Unknown code page) (04091234)"},
        {"040904b", "040904b"},     // 7 characters: unchanged
        {"040904b00", "040904b00"}, // 9 characters
        {"0409zz00", "0409zz00"},   // not hexadecimal
    };
    for (const auto& [key, shown] : cases)
        EXPECT_EQ(versionrules::BlockKeyDisplay(key, app.languageList), shown) << key;
}

TEST_F(VerInfoEditorTest, FillKeepsTheNameOrderAndSkipsEmptyValues) {
    // Parsed out of order, with an empty value.
    AddBlock("040904b0", {{"ProductName", "Tramvik"}, {"Comments", ""}, {"CompanyName", "Ostrel"}});
    AddBlock("040704e4", {{"Comments", ""}});
    OpenVersion();
    ASSERT_EQ(VGrid().GetRowCount(), 4);
    const std::vector<std::tuple<int, std::string, std::string>> rows = {
        {0, "StringFileInfo", "German (Germany), Windows, Multilingual (040704e4)"},
        {0, "StringFileInfo", "English (USA), Unicode (040904b0)"},
        {1, "    CompanyName", "Ostrel"},
        {1, "    ProductName", "Tramvik"},
    };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(VGrid().GetRowLevel(row), std::get<0>(rows[std::size_t(row)])) << row;
        EXPECT_EQ(VCell(row, 1), std::get<1>(rows[std::size_t(row)])) << row;
        EXPECT_EQ(VCell(row, 2), std::get<2>(rows[std::size_t(row)])) << row;
        EXPECT_EQ(VCell(row, 3), VCell(row, 2)) << row; // nothing translated yet
    }
    EXPECT_FALSE(VGrid().HasChildRows(0)); // a block of empty values has a row and no children
    EXPECT_TRUE(VGrid().HasChildRows(1));
    EXPECT_TRUE(VGrid().IsRowExpanded(1));
}

// A version resource read from a German module of an English project: the source column's title names
// German.
TEST_F(VerInfoEditorTest, TheSourceTitleOfAVersionFromAModuleNamesItsLanguage) {
    resource.SetFromScript(false);
    resource.SetBinaryWord(0x0407);
    AddBlock("040704e4", {{"CompanyName", "Ostrel"}});
    OpenVersion();
    EXPECT_EQ(VGrid().GetColumns()[2].title, "Original Text - German (Germany)");
}

TEST_F(VerInfoEditorTest, TheLanguageDialogChangesTheKeyAndOnlyAnExactTranslationValue) {
    struct Case {
        DWORD translation; // (code page << 16) | language of the VarFileInfo value
        bool ok;
        std::string keyTarget, translationTarget;
    };
    const Case cases[] = {
        {(1200u << 16) | 0x409u, true, "\"040704e4\"", "0x407, 1252"},
        {(1252u << 16) | 0x409u, true, "\"040704e4\"", ""}, // no value with exactly "0x409, 1200"
        {(1200u << 16) | 0x409u, false, "", ""},            // Cancel
    };
    for (const Case& c : cases) {
        resource.Blocks.clear();
        resource.Translations.clear();
        resource.SetModified(false);
        CVersionStringBlock* block = AddBlock("040904b0", {{"CompanyName", "Ostrel"}});
        resource.AddTranslation(c.translation);
        resource.Translations.back()->modified = 0;
        answerOk = c.ok;
        asked.clear();
        OpenVersion();
        version->BeginCellEdit(0, COL_TARGET, false);
        ASSERT_EQ(asked.size(), 1u);
        // Preset: the project's target language with the key's code page.
        EXPECT_EQ(asked[0], (std::pair<DWORD, DWORD>{0x407, 1200}));
        const CTransPiece& key = block->KeyPiece;
        EXPECT_EQ(key.IsTranslated() ? key.GetTarget().GetText() : "", c.keyTarget);
        const CTransPiece& translation = resource.Translations[0]->piece;
        EXPECT_EQ(translation.IsTranslated() ? translation.GetTarget().GetText() : "", c.translationTarget);
        EXPECT_EQ(resource.IsModified(), c.ok);
        EXPECT_EQ(VCell(0, 3), c.ok ? "German (Germany), Windows, Multilingual (040704e4)"
                                    : "English (USA), Unicode (040904b0)");
    }
    // A select key, or a select-only BeginCellEdit, on a block row only selects it.
    asked.clear();
    version->BeginCellEdit(1, COL_TARGET, false);
    version->BeginCellEdit(0, COL_TARGET, true);
    EXPECT_EQ(VGrid().GetCaretRow(), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(VerInfoEditorTest, AKeyOfTheWrongLengthGivesTheMessageAndChangesNothing) {
    for (const std::string key : {"040904b", "040904b00"}) {
        resource.Blocks.clear();
        resource.SetModified(false);
        AddBlock(key, {{"CompanyName", "Ostrel"}});
        asked.clear();
        app.fakePrompts.shown.clear();
        OpenVersion();
        EXPECT_EQ(VCell(0, 2), key);
        version->EditTargetCell();
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << key;
        EXPECT_EQ(app.fakePrompts.shown[0], LoadResString(IDS_INVALID_BLOCK_KEY));
        EXPECT_FALSE(resource.IsModified());
    }
}

TEST_F(VerInfoEditorTest, ValuesAreTypedQuotedAndBlockRowsRefuseTheCommands) {
    CVersionStringBlock* block =
        AddBlock("040904b0", {{"CompanyName", "Ostrel"}, {"ProductName", "Tramvik"}});
    CUserResourceString& company = *block->Values[1];
    CUserResourceString& product = *block->Values[10];
    OpenVersion();
    // A typed value is stored quoted; the value and the resource are marked modified.
    VGrid().SetCaretRow(1);
    EXPECT_TRUE(version->SetTarget(1, "Ostrel GmbH"));
    EXPECT_EQ(company.piece.GetTarget().GetText(), "\"Ostrel GmbH\"");
    EXPECT_TRUE(company.modified);
    EXPECT_TRUE(resource.IsModified());
    // The in-place editor gets the target field's limit (255 for German).
    version->BeginCellEdit(2, COL_SOURCE, false);
    ASSERT_NE(version->GetInPlaceEditor(), nullptr);
    EXPECT_EQ(version->GetInPlaceEditor()->Rules().GetLimit(), 255);
    version->CancelCellEdit();
    // A block row: no clipboard or flag command, and its fields are read-only.
    version->BeginCellEdit(0, COL_TARGET, true);
    const editorrules::CommandEnabling none = version->GetEnabling();
    EXPECT_FALSE(none.copy || none.cut || none.paste || none.erase || none.finalized || none.lock);
    EXPECT_TRUE(version->TargetField().isReadOnly());
    // A multi-row Untranslate passes over the block row and marks each value modified.
    version->SetTarget(2, "Tramvik DE");
    company.modified = product.modified = 0;
    VGrid().SelectRow(-1, true);
    version->Untranslate();
    EXPECT_FALSE(company.piece.IsTranslated());
    EXPECT_FALSE(product.piece.IsTranslated());
    EXPECT_TRUE(company.modified && product.modified);
    EXPECT_EQ(VCell(2, 3), "Tramvik");
    // Lock on the selection passes over the block row too.
    version->ToggleLocked();
    EXPECT_TRUE(company.piece.IsLocked() && product.piece.IsLocked());
    EXPECT_FALSE(block->KeyPiece.IsLocked());
    // A refresh shows an untranslated block row's source key, as after the fill.
    version->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(VCell(0, 3), "English (USA), Unicode (040904b0)");
}

// A value kept in the page of its script (Chinese in an English project's UTF-8 script) shows its
// characters, and a translation of characters the German page cannot hold is typed and kept in that page;
// a value of the language's page refuses them.
TEST_F(VerInfoEditorTest, AValueKeptInItsScriptsPageIsShownAndEditedInThatPage) {
    const std::string data = "\xE6\x95\xB0\xE6\x8D\xAE"; // UTF-8 "数据"
    CVersionStringBlock* block = AddBlock("040904b0", {{"CompanyName", data}, {"ProductName", "Tramvik"}});
    CUserResourceString& company = *block->Values[1];
    company.piece.SetTextPage(65001);
    OpenVersion();
    EXPECT_EQ(VCell(1, COL_SOURCE), data);
    const QString typed = QString::fromUtf8(data + " GmbH");
    VGrid().SetCaretRow(1);
    EXPECT_EQ(version->TargetField().Rules().Check(0, 0, typed), CTextInputRules::Accept);
    EXPECT_TRUE(version->SetTarget(1, typed));
    EXPECT_EQ(company.piece.GetTarget().GetText(), "\"" + data + " GmbH\"");
    EXPECT_EQ(company.piece.GetTarget().GetTextPage(), 65001u);
    EXPECT_EQ(VCell(1, COL_TARGET), data + " GmbH");
    version->UpdateEditFields();
    testshots::Save(*version, "editors", "verinfo_kept_page");
    // A translation the German page holds goes back to it.
    EXPECT_TRUE(version->SetTarget(1, "Ostrel GmbH"));
    EXPECT_EQ(company.piece.GetTarget().GetTextPage(), 0u);
    VGrid().SetCaretRow(2);
    EXPECT_EQ(version->TargetField().Rules().Check(0, 0, typed), CTextInputRules::Unencodable);
    EXPECT_FALSE(version->SetTarget(2, typed));
    EXPECT_FALSE(block->Values[10]->piece.IsTranslated());
}

// Enter in the in-place editor stores the value and leaves the selection on its row.
TEST_F(VerInfoEditorTest, EnterInThePlaceEditorKeepsTheRowSelected) {
    CVersionStringBlock* block =
        AddBlock("040904b0", {{"CompanyName", "Ostrel"}, {"ProductName", "Tramvik"}});
    OpenVersion();
    version->BeginCellEdit(1, COL_TARGET, false);
    CStringEdit* editor = version->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    editor->setText("Ostrel GmbH");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(block->Values[1]->piece.GetTarget().GetText(), "\"Ostrel GmbH\"");
    EXPECT_EQ(VGrid().GetCaretRow(), 1);
    EXPECT_EQ(VGrid().GetSelectedCount(), 1);
    EXPECT_TRUE(VGrid().IsRowSelected(1));
    version->resize(1000, 300);
    testshots::Save(*version, "editors", "verinfo_after_enter");
}

TEST_F(VerInfoEditorTest, LanguageDialogPresetsAndOk) {
    struct Case {
        DWORD language, codePage;
        std::string languageShown, codePageShown;
    };
    const Case cases[] = {
        {0x407, 1252, "German (Germany)", "Windows, Multilingual"},
        {0x7777, 437, "", "7-bit ASCII"}, // unknown: the first language, the first code page
    };
    for (const Case& c : cases) {
        CVersionLanguageDlg dialog;
        dialog.SetLanguage(c.language, c.codePage);
        ASSERT_TRUE(dialog.Create());
        QComboBox* languages = dialog.GetLanguageBox();
        const std::string first = languages->itemText(0).toStdString();
        EXPECT_EQ(languages->currentText().toStdString(), c.languageShown.empty() ? first : c.languageShown);
        EXPECT_EQ(dialog.GetCodePageBox()->currentText().toStdString(), c.codePageShown);
        EXPECT_EQ(dialog.GetCodePageBox()->count(), 12);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), int(IDOK));
        DWORD language = 0, codePage = 1;
        dialog.GetLanguage(language, codePage);
        EXPECT_EQ(language, c.languageShown.empty() ? DWORD(languages->itemData(0).toUInt()) : c.language);
        EXPECT_EQ(codePage, c.codePageShown == "7-bit ASCII" ? 0u : c.codePage);
    }
    // The languages are sorted by name.
    CVersionLanguageDlg sorted;
    ASSERT_TRUE(sorted.Create());
    QComboBox* box = sorted.GetLanguageBox();
    for (int i = 1; i < box->count(); ++i)
        EXPECT_LE(box->itemText(i - 1).localeAwareCompare(box->itemText(i)), 0);
    sorted.close();
}

TEST_F(VerInfoEditorTest, LanguageDialogWithAnEmptyListStaysOpenOnOk) {
    std::vector<CLanguageRecord> saved;
    for (std::size_t i = 0; i < app.languageList.GetCount(); ++i)
        saved.push_back(app.languageList.GetAt(i));
    app.languageList.RemoveAll();
    {
        CVersionLanguageDlg dialog;
        dialog.SetLanguage(0x409, 1200);
        ASSERT_TRUE(dialog.Create());
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible());
        DWORD language = 0, codePage = 0;
        dialog.GetLanguage(language, codePage);
        EXPECT_EQ(codePage, 1200u); // taken before the language was found missing
        dialog.OnCancel();
        EXPECT_FALSE(dialog.isVisible());
    }
    for (const CLanguageRecord& record : saved)
        app.languageList.Add(record);
}

TEST_F(VerInfoEditorTest, ScreenshotOfTwoBlocks) {
    AddBlock("040904b0", {{"CompanyName", "Ostrel"},
                          {"FileDescription", "Tramvik localizer"},
                          {"FileVersion", "1.0.0.1"},
                          {"ProductName", "Tramvik"}});
    CVersionStringBlock* german =
        AddBlock("040704e4", {{"CompanyName", "Ostrel"}, {"ProductName", "Tramvik"}});
    german->KeyPiece.SetTarget(CAppRun(), Text("\"040c04e4\"", 0x407));
    german->Values[1]->piece.SetTarget(CAppRun(), Text("\"Ostrel GmbH\"", 0x407));
    german->Values[10]->piece.SetLocked(true);
    OpenVersion();
    QApplication::processEvents();
    version->resize(1000, 400); // the form follows the view's size
    QApplication::processEvents();
    testshots::Save(*version, "editors", "verinfo_two_blocks");
}
