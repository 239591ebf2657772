// The glossary field dialogs and the Import Glossary Details dialog, headless: the field list commands,
// the value texts of a field, the preview of both layouts, the separator presets, and glossary
// definition files (round trip, refusals with the dialog unchanged), with screenshots.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

#include "project/gdffile.h"
#include "project/ui/fieldorderdialog.h"
#include "project/ui/importglossarydialog.h"
#include "project/ui/newfielddialog.h"
#include "project/ui/newquoralexfielddialog.h"
#include "project/ui/simplecombo.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"

namespace {

using K = GlossaryFieldKind;

// Runs a field dialog as a user would: its value (and attribute) typed into the controls, then OK.
DialogRunner TypeField(const QString& value, const QString& attribute = {}) {
    // The runner stands in for the modal loop: the dialog under test calls it and takes the
    // returned code as the user's answer. It serves both kinds of field dialog, and the attribute
    // is used only by the Quoralex one. The texts are copied because the runner is called after
    // this function has returned.
    return [value, attribute](CDialog& dialog) {
        dialog.Create();
        if (auto* f = dynamic_cast<CNewFieldDialog*>(&dialog)) f->GetValueCombo()->Edit()->setText(value);
        if (auto* q = dynamic_cast<CNewQuoralexFieldDialog*>(&dialog)) {
            q->GetAttributeCombo()->Edit()->setText(attribute);
            q->GetValueCombo()->Edit()->setText(value);
        }
        dialog.OnOK();
        return IDOK;
    };
}

// The texts of one column, top to bottom, over the top-level rows.
QStringList Column(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// A field list dialog with known contents: three custom fields and two Quoralex fields. Both lists
// are filled in either mode, so a test can check that the list not being edited comes through
// unchanged. They are set before Create, which builds the rows from them.
struct FieldDialog {
    explicit FieldDialog(bool quoralex) {
        dlg.m_bQuoralexMode = quoralex;
        // The constructor with a text alone makes a fixed field of kind Other; the golden text
        // below writes such a field as kind 6, fixed 1.
        dlg.m_customFields = {CGlossaryField({}, K::OriginalText, false),
                              CGlossaryField({}, K::TranslatedText, false), CGlossaryField("Fixed")};
        dlg.m_quoralexFields = {CQuoralexField({}, K::OriginalText, false, "SOURCE"),
                                CQuoralexField("Win32", K::Other, true, "PLATFORM")};
        dlg.Create();
    }
    QStringList Rows() const { return Column(dlg.GetList(), 0); }
    CFieldOrderDialog dlg;
};

} // namespace

// Each case selects a row, runs one command and compares the visible rows with the field list
// behind them. The two are edited side by side, so a command that changed just one of them would
// fail here.
TEST(GlossaryFieldsDialog, CommandsKeepRowsAndListInOneOrder) {
    CTestApp app;
    struct Case {
        const char* name;
        int select; // -1: nothing selected
        std::function<void(CFieldOrderDialog&)> command;
        QStringList rows;
        // -1 means that the selection is not checked, unlike in select, where it means that no row
        // is selected.
        int selectedAfter;
    };
    const QString original = "Original text", translated = "Translated text";
    const Case cases[] = {
        {"add without selection appends",
         -1,
         [](CFieldOrderDialog& d) {
             // The runner must be in place before the command, which opens the field dialog
             // through it. With three rows and no selection the new field becomes row 3 and is
             // selected.
             d.m_runDialog = TypeField("Tramvik");
             d.OnAddField();
         },
         {original, translated, "Fixed", "Tramvik"},
         3},
        {"add on the first row goes first",
         0,
         [](CFieldOrderDialog& d) {
             // With a selection the new field takes the selected row's place and pushes that row
             // down: with row 0 selected, the former rows 0 to 2 become 1 to 3.
             d.m_runDialog = TypeField("Tramvik");
             d.OnAddField();
         },
         {"Tramvik", original, translated, "Fixed"},
         0},
        {"move up on the first row",
         0,
         [](CFieldOrderDialog& d) { d.OnMoveUp(); },
         {original, translated, "Fixed"},
         0},
        {"move down on the last row",
         2,
         [](CFieldOrderDialog& d) { d.OnMoveDown(); },
         {original, translated, "Fixed"},
         2},
        {"move down", 0, [](CFieldOrderDialog& d) { d.OnMoveDown(); }, {translated, original, "Fixed"}, 1},
        {"move up", 2, [](CFieldOrderDialog& d) { d.OnMoveUp(); }, {original, "Fixed", translated}, 1},
        {"delete", 1, [](CFieldOrderDialog& d) { d.OnDeleteField(); }, {original, "Fixed"}, -1},
        {"delete without selection",
         -1,
         [](CFieldOrderDialog& d) { d.OnDeleteField(); },
         {original, translated, "Fixed"},
         -1},
        {"edit keeps the place",
         1,
         [](CFieldOrderDialog& d) {
             d.m_runDialog = TypeField("Product X");
             d.OnEditField();
         },
         {original, "Product X", "Fixed"},
         1},
        {"edit cancelled",
         1,
         [](CFieldOrderDialog& d) {
             // Cancels without touching the dialog, so the field must stay as it was.
             d.m_runDialog = [](CDialog&) { return IDCANCEL; };
             d.OnEditField();
         },
         {original, translated, "Fixed"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so that no edit carries over to the next.
        FieldDialog f(false);
        if (c.select >= 0) f.dlg.SelectRow(c.select);
        c.command(f.dlg);
        EXPECT_EQ(f.Rows(), c.rows);
        // Must hold before the loop below, which indexes the field list by the number of expected
        // rows.
        ASSERT_EQ(f.dlg.m_customFields.size(), static_cast<std::size_t>(c.rows.size()));
        for (int i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(CNewFieldDialog::ValueTextOf(f.dlg.m_customFields[i]),
                      c.rows[i]); // rows follow the list
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(f.dlg.GetSelectedRow(), c.selectedAfter);
        }
        EXPECT_EQ(f.dlg.m_quoralexFields.size(), 2u); // the other list passes through
    }
}

// The typed text decides the kind. The name of a kind, such as "Original text", gives a dynamic
// field of that kind with no text of its own. Other text gives a fixed field that keeps it, and an
// empty value is also a fixed field, with empty text.
TEST(GlossaryFieldsDialog, ValueTextsGiveKindsAndTypes) {
    CTestApp app;
    struct Case {
        QString value;
        K kind;
        bool fixed;
        std::string text;
        QString type;
        QString marker; // the source's marker is the source language's, whatever was typed
    } const cases[] = {
        {"Original text", K::OriginalText, false, "", "Dynamic", "<SOURCE>"},
        {"Tramvik Pro", K::Other, true, "Tramvik Pro", "Static", "<CLIENT>"},
        {"", K::Other, true, "", "Static", "<CLIENT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        FieldDialog f(true);
        f.dlg.m_runDialog = TypeField(c.value, "CLIENT");
        f.dlg.OnAddField();
        // Nothing is selected, so the field is appended after the two existing ones, at index 2.
        const CQuoralexField& added = f.dlg.m_quoralexFields[2];
        EXPECT_EQ(added.GetKind(), c.kind);
        EXPECT_EQ(added.IsFixed(), c.fixed);
        EXPECT_EQ(added.GetText(), c.text);
        // The field keeps the typed marker even where the list shows another: for the first case
        // CLIENT is stored while the row reads <SOURCE>.
        EXPECT_EQ(added.GetStoredMarker(), "CLIENT");
        EXPECT_EQ(f.dlg.GetList()->topLevelItem(2)->text(0), c.marker);
        EXPECT_EQ(f.dlg.GetList()->topLevelItem(2)->text(2), c.type);
    }
    // Editing fills the field dialog from the field.
    FieldDialog f(true);
    f.dlg.SelectRow(1);
    f.dlg.m_runDialog = [](CDialog& dialog) {
        // The cast to a reference throws if the command opens another type of dialog. The runner
        // cancels, as only the texts filled in from row 1 matter here.
        auto& q = dynamic_cast<CNewQuoralexFieldDialog&>(dialog);
        EXPECT_EQ(q.GetAttributeText(), "PLATFORM");
        EXPECT_EQ(q.GetValueText(), "Win32");
        return IDCANCEL;
    };
    f.dlg.OnEditField();
}

TEST(GlossaryFieldsDialog, ScreenshotsOfTheFieldDialogs) {
    CTestApp app;
    FieldDialog f(true);
    choosertest::ShownScreenshot(f.dlg, "glossary-fields");
    CNewQuoralexFieldDialog q;
    // The field is set before Create, so that the picture shows the controls filled from it.
    q.SetField(CQuoralexField({}, K::TranslatedText, false, "TARGET"));
    q.Create();
    choosertest::ShownScreenshot(q, "quoralex-field");
    CNewFieldDialog n;
    n.Create();
    choosertest::ShownScreenshot(n, "glossary-field");
}

namespace {

// The import dialog with its file chooser replaced. A test puts the path to be chosen into answer,
// and asked records for each request whether it was for saving. The chooser captures this, so the
// struct must not be copied or moved. The app is declared before the dialog, so it is built first
// and destroyed last.
struct ImportDialog {
    ImportDialog() {
        dlg.m_chooseFile = [this](std::string& path, bool save, UINT, UINT, const std::string&) {
            asked.push_back(save);
            // An empty answer acts as a cancelled chooser and leaves the path untouched.
            if (answer.empty()) return false;
            path = answer;
            return true;
        };
        dlg.Create();
    }
    QStringList Titles() const {
        QStringList titles;
        auto* header = dlg.GetPreview()->headerItem();
        for (int i = 0; i < header->columnCount(); ++i)
            titles << header->text(i);
        return titles;
    }
    int Rows() const { return dlg.GetPreview()->topLevelItemCount(); }
    QString Cell(int row, int column) const { return dlg.GetPreview()->topLevelItem(row)->text(column); }

    CTestApp app;
    CTempDir tmp;
    CImportGlossaryDialog dlg;
    std::string answer;
    std::vector<bool> asked;
};

} // namespace

TEST(ImportGlossaryDialog, PreviewShowsAtMostItsRowsAndRetitlesColumns) {
    ImportDialog d;
    EXPECT_TRUE(d.dlg.GetQuoralexRadio()->isChecked());
    // The separators apply to the delimited layout only, so their box is off while the Quoralex
    // layout is chosen.
    EXPECT_FALSE(d.dlg.GetDelimiterCombo()->isEnabled());
    EXPECT_EQ(d.Titles().front(), "<PRODUCT>");
    EXPECT_EQ(d.Rows(), 0); // no file yet

    const std::string termbase = d.tmp.File("terms.txt");
    // The file holds 60 records, each opened by a line of two asterisks, so it has more than the
    // preview takes. The line before the first record must not appear as a value.
    WriteFileBytes(termbase,
                   "stray <SOURCE>before\r\n" + Repeat("**\r\n<SOURCE>Open\r\n<TARGET>Ouvrir\r\n", 60));
    d.answer = termbase;
    d.dlg.OnBrowse();
    EXPECT_EQ(d.dlg.GetFileNameEdit()->text().toStdString(), termbase);
    EXPECT_EQ(d.dlg.GetFolder(), d.tmp.Path() + "/");
    // Rows 0 to 49 hold the first 50 records and row 50 is blank; the last 10 records are left
    // out.
    ASSERT_EQ(d.Rows(), 51);
    EXPECT_EQ(d.Cell(0, 6), "Open");    // the SOURCE column
    EXPECT_EQ(d.Cell(49, 8), "Ouvrir"); // the TARGET column of the 50th record
    EXPECT_EQ(d.Cell(50, 6), "");       // the 51st row stays empty

    // A radio click retitles the columns; the presets set both separators.
    d.dlg.GetCustomRadio()->click();
    EXPECT_TRUE(d.dlg.GetDelimiterCombo()->isEnabled());
    ASSERT_EQ(d.Titles().size(), 6);
    EXPECT_EQ(d.Titles().front().toStdString(), GetGlossaryFieldKindName(K::OriginalText));
    EXPECT_EQ(d.Titles().back(), "Tramvik Generated Glossary");
    d.dlg.OnCsvPreset();
    EXPECT_EQ(d.dlg.GetDelimiterCombo()->currentIndex(), 1);
    EXPECT_EQ(d.dlg.GetQualifierCombo()->currentIndex(), 1);

    const std::string delimited = d.tmp.File("lines.csv");
    WriteFileBytes(delimited, Repeat("\"Open\",\"Ouvrir\"\r\n", 60));
    d.answer = delimited;
    d.dlg.OnBrowse();
    // The delimited layout gives 52 rows for its 60 lines, one more than the 51 of the Quoralex
    // layout above.
    ASSERT_EQ(d.Rows(), 52);
    EXPECT_EQ(d.Cell(0, 0), "Open");
    EXPECT_EQ(d.Cell(0, 1), "\"Ouvrir\""); // a value running to the line end keeps its qualifier

    // An unreadable file keeps the preview.
    d.dlg.GetFileNameEdit()->setText(QString::fromStdString(d.tmp.File("missing.txt")));
    d.dlg.OnSeparatorChanged();
    EXPECT_EQ(d.Rows(), 52);
    choosertest::ShownScreenshot(d.dlg, "import-glossary");
}

TEST(ImportGlossaryDialog, SpecifyFieldsTakesTheEditedListsOnlyOnOk) {
    ImportDialog d;
    // A copy, since the settings themselves are changed by the second call below.
    const CQuoralexFieldList before = d.dlg.GetSettings().quoralexFields;
    bool deleteFirst = true;
    int result = IDCANCEL;
    // Captures by reference, so changing result between the two calls changes how the same runner
    // answers. It deletes the first field both times; after IDCANCEL the settings must equal the
    // copy, after IDOK they are one field shorter.
    d.dlg.m_runDialog = [&](CDialog& dialog) {
        auto& fields = dynamic_cast<CFieldOrderDialog&>(dialog);
        EXPECT_TRUE(fields.m_bQuoralexMode);
        fields.Create();
        if (deleteFirst) {
            fields.SelectRow(0);
            fields.OnDeleteField();
        }
        return result;
    };
    d.dlg.OnSpecifyFields();
    EXPECT_EQ(d.dlg.GetSettings().quoralexFields, before);
    result = IDOK;
    d.dlg.OnSpecifyFields();
    EXPECT_EQ(d.dlg.GetSettings().quoralexFields.size(), before.size() - 1);
    // The preview follows the edited list: its first title was <PRODUCT> until that field was
    // deleted.
    EXPECT_EQ(d.Titles().front(), "<CLIENT>");
}

TEST(ImportGlossaryDialog, DefinitionFilesRoundTripAndRefuseBadOnes) {
    ImportDialog d;
    const std::string gdf = d.tmp.File("mine.gdf");
    d.dlg.GetCustomRadio()->click();
    d.dlg.OnTabPreset();
    // Set after the preset, which sets both separators and would overwrite it. The saved pair is
    // then delimiter 0 and qualifier 3, which no preset used here gives.
    d.dlg.GetQualifierCombo()->setCurrentIndex(3);
    d.answer = gdf;
    d.dlg.OnSaveDefinition();
    // The last request to the chooser was for saving, not opening.
    ASSERT_EQ(d.asked.back(), true);
    const GlossaryImportSettings saved = d.dlg.GetSettings();

    // Change everything, then open the definition: every setting is back.
    d.dlg.GetQuoralexRadio()->click();
    d.dlg.OnCsvPreset();
    // Cuts the custom list directly in the live settings, so that the comparison below can hold
    // only if the definition restores the fields.
    d.dlg.Settings().customFields.Resize(1);
    // The answer still names the file just saved, so that is the one opened.
    d.dlg.OnOpenDefinition();
    EXPECT_TRUE(d.dlg.GetCustomRadio()->isChecked());
    EXPECT_EQ(d.dlg.GetDelimiterCombo()->currentIndex(), 0);
    EXPECT_EQ(d.dlg.GetQualifierCombo()->currentIndex(), 3);
    EXPECT_EQ(d.dlg.GetSettings().customFields, saved.customFields);
    EXPECT_EQ(d.dlg.GetSettings().quoralexFields, saved.quoralexFields);
    EXPECT_TRUE(d.app.fakePrompts.shown.empty());

    // Refusals: one message each, nothing changes.
    struct Bad {
        // Each entry breaks one rule of the format: another number in the header, field kind 7
        // where Other is 6, a delimiter index of 4, an unknown escape, an unknown tag, and no
        // content at all.
        const char* name;
        std::string bytes;
    } const bad[] = {
        {"header", "Tramvik Glossary Definition 2\r\nFORMAT\t0\r\nDELIMITER\t0\r\nQUALIFIER\t0\r\n"},
        {"kind", std::string(gdffile::kHeader) +
                     "\r\nFORMAT\t1\r\nDELIMITER\t0\r\nQUALIFIER\t0\r\nCFIELD\t7\t0\t\r\n"},
        {"index", std::string(gdffile::kHeader) + "\r\nFORMAT\t1\r\nDELIMITER\t4\r\nQUALIFIER\t0\r\n"},
        {"escape", std::string(gdffile::kHeader) +
                       "\r\nFORMAT\t1\r\nDELIMITER\t0\r\nQUALIFIER\t0\r\nCFIELD\t6\t1\ta\\q\r\n"},
        {"tag", std::string(gdffile::kHeader) +
                    "\r\nFORMAT\t1\r\nDELIMITER\t0\r\nQUALIFIER\t0\r\nXFIELD\t6\t1\ta\r\n"},
        {"empty", ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        WriteFileBytes(d.tmp.File("bad.gdf"), b.bytes);
        d.answer = d.tmp.File("bad.gdf");
        // Cleared so that the count below covers this file's message alone.
        d.app.fakePrompts.shown.clear();
        d.dlg.OnOpenDefinition();
        ASSERT_EQ(d.app.fakePrompts.shown.size(), 1u);
        EXPECT_EQ(d.app.fakePrompts.shown[0], "Unknown file error!");
        // The bad files that have settings say QUALIFIER 0, so a 3 here shows that nothing was
        // applied before the refusal.
        EXPECT_EQ(d.dlg.GetQualifierCombo()->currentIndex(), 3);
        EXPECT_EQ(d.dlg.GetSettings().customFields, saved.customFields);
    }
    d.app.fakePrompts.shown.clear();
    d.answer = d.tmp.File("missing.gdf");
    d.dlg.OnOpenDefinition();
    // The folder does not exist, so the file cannot be created. Opening and saving have separate
    // messages, each with the path, and both are compared in order.
    d.answer = d.tmp.File("no/such/folder/x.gdf");
    d.dlg.OnSaveDefinition();
    EXPECT_EQ(
        d.app.fakePrompts.shown,
        std::vector<std::string>({"Could not open the file " + d.tmp.File("missing.gdf") + ".",
                                  "Could not create file " + d.tmp.File("no/such/folder/x.gdf") + "."}));
}

// Fixes the written form byte by byte, so a change to it shows up here before older definition
// files stop loading.
TEST(GlossaryDefinitionFile, GoldenText) {
    GlossaryImportSettings s;
    s.format = GlossaryDelimited;
    s.delimiterIndex = 1;
    s.qualifierIndex = 2;
    s.quoralexFields = {CQuoralexField({}, K::OriginalText, false, "SOURCE"),
                        CQuoralexField("a\tb", K::Other, true, "X")};
    s.customFields = {CGlossaryField({}, K::TranslatedText, false), CGlossaryField("back\\slash")};
    // The settings come first, then the Quoralex fields as kind, fixed, marker and text, then the
    // custom fields as kind, fixed and text. Tabs separate the values, so a tab inside a text is
    // written as backslash and t, and a backslash is doubled.
    const std::string golden =
        "Tramvik Glossary Definition 1\r\nFORMAT\t1\r\nDELIMITER\t1\r\nQUALIFIER\t2\r\n"
        "QFIELD\t0\t0\tSOURCE\t\r\nQFIELD\t6\t1\tX\ta\\tb\r\n"
        "CFIELD\t1\t0\t\r\nCFIELD\t6\t1\tback\\\\slash\r\n";
    EXPECT_EQ(gdffile::Format(s), golden);
    GlossaryImportSettings back;
    // The path is not part of the definition, so Parse must leave the one already there.
    back.filePath = "kept";
    ASSERT_TRUE(gdffile::Parse(golden, back));
    EXPECT_EQ(back.quoralexFields, s.quoralexFields);
    EXPECT_EQ(back.customFields, s.customFields);
    EXPECT_EQ(back.qualifierIndex, 2);
    EXPECT_EQ(back.filePath, "kept");
}
