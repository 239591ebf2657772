/*
 * Lets the user describe how a glossary file is to be read and shows the effect at once.
 * m_settings holds the choices, and DoDataExchange copies them to and from the controls. A handler
 * first saves the controls, then changes m_settings, then writes it back, so that pending edits
 * survive. BuildPreviewColumns makes the headings from the field list of the current format, and
 * LoadPreview fills the rows by running a temporary glossary reader over the file.
 */
#include "project/ui/importglossarydialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "model/runcontext.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/gdffile.h"
#include "project/project.h"
#include "project/ui/fieldorderdialog.h"
#include "project/ui/labelbuddy.h"
#include "resources/stringids.h"

namespace {

// The texts of the combos, without the line feed some of the strings carry for the export page.
QStringList Texts(std::initializer_list<UINT> ids) {
    QStringList texts;
    // trimmed() also drops the line feed in mid-list strings only at their ends; text inside is
    // left as it is.
    for (UINT id : ids)
        texts << QString::fromStdString(LoadResString(id)).trimmed();
    return texts;
}

QWidget* MakeDropList(QWidget* parent, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

CDlgTemplate ImportTemplate() {
    using Id = CImportGlossaryDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Import Glossary Details");
    t.cx = 352;
    t.cy = 246;
    // Serves the controls that need no widget maker; the combos and the preview are pushed
    // directly because they bring their own.
    auto add = [&t](int id, CtlKind kind, const char* text, int x, int y, int cx, int cy) {
        t.controls.push_back({id, kind, QString::fromUtf8(text), x, y, cx, cy, {}});
    };
    add(Id::IDC_QUORALEX_FORMAT, CtlKind::Radio, "Quoralex &Glossary", 7, 8, 90, 10);
    add(Id::IDC_CUSTOM_FORMAT, CtlKind::Radio, "Customi&zed Format", 105, 8, 90, 10);
    add(Id::IDC_FILE_NAME_LABEL, CtlKind::Static, "File &name:", 7, 26, 40, 8);
    add(Id::IDC_FILE_NAME, CtlKind::Edit, "", 50, 24, 196, 12);
    add(Id::IDC_BROWSE, CtlKind::Button, "...", 250, 24, 18, 12);
    add(Id::IDC_SEPARATORS, CtlKind::GroupBox, "Separators", 7, 42, 261, 50);
    add(Id::IDC_DELIMITER_LABEL, CtlKind::Static, "Field &delimiter:", 14, 57, 62, 8);
    t.controls.push_back({Id::IDC_DELIMITER, CtlKind::DropList, {}, 78, 55, 92, 60, [](QWidget* parent) {
                              // The position of a text is the delimiterIndex kept in the settings:
                              // tab 0, comma 1, dot 2, line feed 3. The presets rely on this
                              // order.
                              return MakeDropList(parent,
                                                  Texts({IDS_DELIMITER_TAB, IDS_DELIMITER_COMMA,
                                                         IDS_DELIMITER_DOT, IDS_DELIMITER_LINE_FEED}));
                          }});
    add(Id::IDC_QUALIFIER_LABEL, CtlKind::Static, "Te&xt qualifier:", 14, 74, 62, 8);
    t.controls.push_back({Id::IDC_QUALIFIER, CtlKind::DropList, {}, 78, 72, 92, 60, [](QWidget* parent) {
                              // The position is the qualifierIndex: none 0, double quotes 1,
                              // single quotes 2, parentheses 3.
                              return MakeDropList(
                                  parent,
                                  Texts({IDS_DELIMITER_NONE, IDS_DELIMITER_DOUBLE_QUOTES_TEXT,
                                         IDS_DELIMITER_SINGLE_QUOTES_TEXT, IDS_DELIMITER_PARENTHESES_TEXT}));
                          }});
    add(Id::IDC_CSV_PRESET, CtlKind::Button, "(CS&V format)", 176, 54, 86, 14);
    add(Id::IDC_TAB_PRESET, CtlKind::Button, "(&Tab delimited format)", 176, 71, 86, 14);
    add(IDOK, CtlKind::DefButton, "OK", 275, 7, 70, 14);
    add(IDCANCEL, CtlKind::Button, "Cancel", 275, 24, 70, 14);
    add(Id::IDC_SPECIFY_FIELDS, CtlKind::Button, "Specify &Fields...", 275, 44, 70, 14);
    add(Id::IDC_OPEN_DEFINITION, CtlKind::Button, "&Open Definition...", 275, 61, 70, 14);
    add(Id::IDC_SAVE_DEFINITION, CtlKind::Button, "&Save Definition...", 275, 78, 70, 14);
    t.controls.push_back({Id::IDC_PREVIEW, CtlKind::Custom, {}, 7, 98, 338, 141, [](QWidget* parent) {
                              auto* list = new QTreeWidget(parent);
                              // The rows are a flat table, so no space is kept for expand buttons.
                              list->setRootIsDecorated(false);
                              list->setSelectionMode(QAbstractItemView::SingleSelection);
                              return list;
                          }});
    return t;
}

// The folder of a path, with a trailing separator.
std::string FolderOf(const std::string& path) {
    // "/home/ann/terms.txt" gives "/home/ann/"; a name without a slash gives an empty folder.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A fixed field has its own text as heading; other fields are headed by the name of their kind.
QString ColumnTitle(const CGlossaryField& field) {
    return QString::fromStdString(field.IsFixed() ? field.GetText()
                                                  : GetGlossaryFieldKindName(field.GetKind()));
}

} // namespace

// Button commands are bound by id here; signals of the combos, the edit and the radios need the
// widgets themselves and are connected in OnInitDialog.
CImportGlossaryDialog::CImportGlossaryDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("ImportGlossaryDialog"));
    SetTemplate(ImportTemplate());
    OnCommand(IDC_BROWSE, [this] { OnBrowse(); });
    OnCommand(IDC_CSV_PRESET, [this] { OnCsvPreset(); });
    OnCommand(IDC_TAB_PRESET, [this] { OnTabPreset(); });
    OnCommand(IDC_SPECIFY_FIELDS, [this] { OnSpecifyFields(); });
    OnCommand(IDC_OPEN_DEFINITION, [this] { OnOpenDefinition(); });
    OnCommand(IDC_SAVE_DEFINITION, [this] { OnSaveDefinition(); });
}

// The order is the column order of the preview. The last field is made from a text alone, without
// a kind.
CGlossaryFieldList CImportGlossaryDialog::DefaultCustomFields() {
    using K = GlossaryFieldKind;
    return {CGlossaryField({}, K::OriginalText, false),      CGlossaryField({}, K::TranslatedText, false),
            CGlossaryField({}, K::ContextFull, false),       CGlossaryField({}, K::FileRefOriginal, false),
            CGlossaryField({}, K::FileRefTranslated, false), CGlossaryField("Tramvik Generated Glossary")};
}

// The order matters beyond the headings: REFERENCE occurs twice, once after SOURCE for the
// original file and once after TARGET for the translated one, so the marker alone does not tell
// them apart.
CQuoralexFieldList CImportGlossaryDialog::DefaultQuoralexFields() {
    using K = GlossaryFieldKind;
    return {CQuoralexField("Tramvik", K::Other, true, "PRODUCT"),
            CQuoralexField("Ostrel", K::Other, true, "CLIENT"),
            CQuoralexField("96-372-XX", K::Other, true, "PROJECT"),
            CQuoralexField("Software", K::Other, true, "CATEGORY"),
            CQuoralexField("Win32", K::Other, true, "PLATFORM"),
            CQuoralexField({}, K::ContextFull, false, "CONTEXT"),
            CQuoralexField({}, K::OriginalText, false, "SOURCE"),
            CQuoralexField({}, K::FileRefOriginal, false, "REFERENCE"),
            CQuoralexField({}, K::TranslatedText, false, "TARGET"),
            CQuoralexField({}, K::FileRefTranslated, false, "REFERENCE")};
}

// The dialog works on its own copy, which OnBrowse moves to the folder of the chosen file; any
// result but IDOK leaves the caller's folder as it was.
int CImportGlossaryDialog::RunWithFolder(std::string& folder, const DialogRunner& run) {
    m_folder = folder;
    const int result = run(*this);
    if (result == IDOK) folder = m_folder;
    return result;
}

// This getter and those below give null if the control is of another class. Their callers mostly
// use the result unchecked, so a control's kind in ImportTemplate and the cast here must be
// changed together.
QTreeWidget* CImportGlossaryDialog::GetPreview() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_PREVIEW));
}
QRadioButton* CImportGlossaryDialog::GetQuoralexRadio() const {
    return qobject_cast<QRadioButton*>(GetDlgItem(IDC_QUORALEX_FORMAT));
}
QRadioButton* CImportGlossaryDialog::GetCustomRadio() const {
    return qobject_cast<QRadioButton*>(GetDlgItem(IDC_CUSTOM_FORMAT));
}
QComboBox* CImportGlossaryDialog::GetDelimiterCombo() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_DELIMITER));
}
QComboBox* CImportGlossaryDialog::GetQualifierCombo() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_QUALIFIER));
}
QLineEdit* CImportGlossaryDialog::GetFileNameEdit() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(IDC_FILE_NAME));
}

bool CImportGlossaryDialog::OnInitDialog() {
    // Both field lists start from the defaults at each start of the dialog, replacing lists set
    // through Settings() earlier; the other settings are shown as they stand.
    m_settings.customFields = DefaultCustomFields();
    m_settings.quoralexFields = DefaultQuoralexFields();
    SetLabelBuddy(this, IDC_FILE_NAME_LABEL, IDC_FILE_NAME);
    SetLabelBuddy(this, IDC_DELIMITER_LABEL, IDC_DELIMITER);
    SetLabelBuddy(this, IDC_QUALIFIER_LABEL, IDC_QUALIFIER);
    // The settings must reach the controls before UpdateFormatControls below, which reads the
    // controls back into m_settings.
    DoDataExchange(false);
    // These signals (activated, editingFinished, clicked) come from user actions and not from
    // setCurrentIndex, setText or setChecked, so DoDataExchange(false) does not set off the
    // handlers.
    connect(GetDelimiterCombo(), &QComboBox::activated, this, [this] { OnSeparatorChanged(); });
    connect(GetQualifierCombo(), &QComboBox::activated, this, [this] { OnSeparatorChanged(); });
    connect(GetFileNameEdit(), &QLineEdit::editingFinished, this, [this] { OnSeparatorChanged(); });
    connect(GetQuoralexRadio(), &QRadioButton::clicked, this, [this] { OnFormatClicked(); });
    connect(GetCustomRadio(), &QRadioButton::clicked, this, [this] { OnFormatClicked(); });
    UpdateFormatControls();
    // Only the headings are made at the start; rows appear with the first LoadPreview.
    BuildPreviewColumns();
    return true;
}

bool CImportGlossaryDialog::DoDataExchange(bool save) {
    if (save) {
        // The delimited format is also the result when neither radio button is on.
        m_settings.format = GetQuoralexRadio()->isChecked() ? GlossaryTermbase : GlossaryDelimited;
        m_settings.delimiterIndex = GetDelimiterCombo()->currentIndex();
        m_settings.qualifierIndex = GetQualifierCombo()->currentIndex();
        m_settings.filePath = GetFileNameEdit()->text().toStdString();
    } else {
        // Both buttons are written, so the pair shows the format whichever was on before.
        GetQuoralexRadio()->setChecked(m_settings.format == GlossaryTermbase);
        GetCustomRadio()->setChecked(m_settings.format != GlossaryTermbase);
        GetDelimiterCombo()->setCurrentIndex(m_settings.delimiterIndex);
        GetQualifierCombo()->setCurrentIndex(m_settings.qualifierIndex);
        GetFileNameEdit()->setText(QString::fromStdString(m_settings.filePath));
    }
    return true;
}

void CImportGlossaryDialog::UpdateFormatControls() {
    // Saving first makes the enabling follow the radio button as it is now. The file name, the
    // field button and the definition buttons stay usable in both formats.
    DoDataExchange(true);
    const bool delimited = m_settings.format == GlossaryDelimited;
    for (int id : {IDC_SEPARATORS, IDC_DELIMITER, IDC_QUALIFIER, IDC_DELIMITER_LABEL, IDC_QUALIFIER_LABEL,
                   IDC_CSV_PRESET, IDC_TAB_PRESET})
        if (QWidget* w = GetDlgItem(id)) w->setEnabled(delimited);
}

// Goes by m_settings, so the format must have been saved before. It also drops the rows, which is
// why callers that change format or fields call LoadPreview next.
void CImportGlossaryDialog::BuildPreviewColumns() {
    QTreeWidget* preview = GetPreview();
    preview->clear();
    QStringList titles;
    if (m_settings.format == GlossaryDelimited) {
        for (const CGlossaryField& f : m_settings.customFields)
            titles << ColumnTitle(f);
    } else {
        for (const CQuoralexField& f : m_settings.quoralexFields)
            titles << QString::fromStdString(f.GetMarker(AfxGetAppContext()->openProject));
    }
    // setHeaderLabels can add columns but does not take any away, so the count is set first;
    // otherwise a change from the ten default termbase fields to the six custom ones would leave
    // four old columns.
    preview->setColumnCount(static_cast<int>(titles.size()));
    preview->setHeaderLabels(titles);
    for (int c = 0; c < titles.size(); ++c)
        preview->setColumnWidth(c, kPreviewColumnWidth);
}

void CImportGlossaryDialog::LoadPreview() {
    // The presets and combos can be used before a file is named; the preview then stays as it is.
    if (m_settings.filePath.empty()) return;
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    // Without an open project both language ids are 0.
    CGlossary reader(project ? project->GetSourceLcid() : 0, project ? project->GetTargetLcid() : 0);
    // The reader lives only for this call, so trying out settings does not touch a glossary of the
    // project.
    reader.TakeImportSettings(m_settings);
    std::vector<std::vector<std::string>> rows;
    try {
        rows = reader.ReadPreviewRows(CRunContext(RunServicesOf(*AfxGetAppContext())));
    } catch (const CParseFileException&) {
        return; // reported by the file; the preview keeps what it showed
    }
    QTreeWidget* preview = GetPreview();
    // Clearing waits until the rows have been read, since the catch above returns with the old
    // ones still on show.
    preview->clear();
    for (const auto& row : rows) {
        QStringList texts;
        for (const std::string& value : row)
            texts << QString::fromStdString(value);
        // The tree takes ownership of the item. Cells beyond the column count set by
        // BuildPreviewColumns are not displayed.
        preview->addTopLevelItem(new QTreeWidgetItem(texts));
    }
}

// The order is essential: UpdateFormatControls saves the controls into m_settings, so doing it
// first would overwrite the new members with the old control values.
void CImportGlossaryDialog::RefreshFromMembers() {
    DoDataExchange(false);
    UpdateFormatControls();
}

void CImportGlossaryDialog::OnBrowse() {
    // The chooser starts from the folder and puts the chosen path into the same variable; on
    // cancel nothing has changed yet.
    std::string path = m_folder;
    if (!m_chooseFile(path, false, IDS_SPECIFY_GLOSSARY_FILE, IDS_FILTER_TEXT_FILES, "txt")) return;
    // Must come before the new path is stored, as it copies the old text of the edit into
    // filePath. It also keeps changes in other controls that the refresh would otherwise undo.
    DoDataExchange(true);
    m_settings.filePath = path;
    m_folder = FolderOf(path);
    RefreshFromMembers();
    LoadPreview();
}

// Follows the same order as OnBrowse: save the controls, change the members, then show them. The
// two numbers are positions in the combos.
void CImportGlossaryDialog::SetSeparators(int delimiter, int qualifier) {
    DoDataExchange(true);
    m_settings.delimiterIndex = delimiter;
    m_settings.qualifierIndex = qualifier;
    RefreshFromMembers();
    LoadPreview();
}

void CImportGlossaryDialog::OnCsvPreset() {
    // Comma (1) as delimiter and double quotes (1) as qualifier.
    SetSeparators(1, 1);
}

void CImportGlossaryDialog::OnTabPreset() {
    // Tab (0) as delimiter and double quotes (1) as qualifier.
    SetSeparators(0, 1);
}

// Also runs when editing of the file name ends. The headings stay, because neither separators nor
// the file name change the fields.
void CImportGlossaryDialog::OnSeparatorChanged() {
    DoDataExchange(true);
    LoadPreview();
}

// The first call saves the new format, the second makes its headings, and the third reads the file
// again to fit them.
void CImportGlossaryDialog::OnFormatClicked() {
    UpdateFormatControls();
    BuildPreviewColumns();
    LoadPreview();
}

void CImportGlossaryDialog::OnSpecifyFields() {
    DoDataExchange(true);
    // Both lists are handed over together with the format in use; when the dialog reports no
    // change taken, the preview is left alone.
    if (!CFieldOrderDialog::EditLists(m_settings.quoralexFields, m_settings.customFields,
                                      m_settings.format == GlossaryTermbase, this, m_runDialog))
        return;
    BuildPreviewColumns();
    LoadPreview();
}

void CImportGlossaryDialog::ShowMessage(UINT id, const std::string& path) const {
    // An empty path marks a message without a place for one, which is shown as it stands;
    // otherwise the path is formatted into the text.
    const std::string text =
        path.empty() ? LoadResString(id) : FormatParseText(LoadResString(id).c_str(), path.c_str());
    // Without a prompts object the message is dropped silently.
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CImportGlossaryDialog::OnOpenDefinition() {
    std::string path = m_folder;
    if (!m_chooseFile(path, false, IDS_OPEN_DEFINITION, IDS_FILTER_GDF_FILES, "gdf")) return;
    // Has to precede Read: done afterwards, it would replace the values from the file with those
    // still in the controls.
    DoDataExchange(true);
    switch (gdffile::Read(path, m_settings)) {
    case gdffile::ReadResult::CannotOpen:
        // After a failure the controls and the preview are not refreshed.
        ShowMessage(IDS_GDF_CANNOT_OPEN, path);
        return;
    case gdffile::ReadResult::Malformed:
        ShowMessage(IDS_GDF_UNKNOWN_ERROR, {});
        return;
    case gdffile::ReadResult::Ok:
        break;
    }
    // The definition may bring another format and other fields, so controls, headings and rows are
    // renewed in that order.
    RefreshFromMembers();
    BuildPreviewColumns();
    LoadPreview();
}

void CImportGlossaryDialog::OnSaveDefinition() {
    // Plain joining works because the folder ends with a separator: "/home/ann/" gives
    // "/home/ann/Glossary Definition.gdf". An empty folder leaves just the name.
    std::string path = m_folder + kDefinitionName;
    if (!m_chooseFile(path, true, IDS_SAVE_DEFINITION, IDS_FILTER_GDF_FILES, "gdf")) return;
    // Brings m_settings up to date, so that the file holds what the controls show now.
    DoDataExchange(true);
    std::string error;
    if (!gdffile::Write(path, m_settings, error)) ShowMessage(IDS_GDF_CANNOT_CREATE, path);
}

void CImportGlossaryDialog::OnOK() {
    // The last save before closing, as the caller reads m_settings and not the controls. An empty
    // file name does not keep the dialog open.
    DoDataExchange(true);
    EndDialog(IDOK);
}
