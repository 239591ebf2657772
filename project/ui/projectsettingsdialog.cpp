/*
 * Collects the settings of a new project and checks them before the dialog may close with OK.
 * OnInitDialog loads the members from the profile and then fills the controls from them. From
 * there the languages and the folder are kept current by their handlers, while name, vendor and
 * version are read from the edits only in OnOK. The members are therefore complete only after OK.
 */
#include "project/ui/projectsettingsdialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "model/languagelist.h"
#include "model/resourceobject.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "platform/registry/profile.h"
#include "project/ui/labelbuddy.h"
#include "project/ui/selectfolderdialog.h"
#include "resources/stringids.h"

namespace {

constexpr const char* kOptionsSection = "Options";
// Characters refused in a project name, since the name becomes part of a file name; both slashes
// are among them, so a name cannot lead into another folder.
constexpr const char* kForbiddenNameCharacters = "\\/:*?\"<>|";
constexpr const char* kProjectFileExtension = ".loc";
constexpr const char* kSameLanguagesMessage =
    "Source LCID and target LCID can not be the same.\nPlease choose different LCID values.";

// Label ids used only in this file. They run from 3901 to 3906, right below IDC_PROJECT_FOLDER at
// 3907, so one more label at the end would collide with it.
enum : int {
    IDC_NAME_LABEL = 3901,
    IDC_VENDOR_LABEL,
    IDC_VERSION_LABEL,
    IDC_SOURCE_LABEL,
    IDC_TARGET_LABEL,
    IDC_FOLDER_LABEL,
};

CDlgTemplate SettingsTemplate() {
    using Id = CProjectSettingsDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Project Settings");
    t.cx = 311;
    t.cy = 173;
    t.controls = {
        {IDC_NAME_LABEL, CtlKind::Static, QStringLiteral("Project name:"), 10, 12, 66, 8, {}},
        {Id::IDC_PROJECT_NAME, CtlKind::Edit, {}, 78, 10, 155, 12, {}},
        {IDC_VENDOR_LABEL, CtlKind::Static, QStringLiteral("Vendor:"), 10, 32, 66, 8, {}},
        {Id::IDC_VENDOR, CtlKind::Edit, {}, 78, 30, 155, 12, {}},
        {IDC_VERSION_LABEL, CtlKind::Static, QStringLiteral("Version:"), 10, 52, 66, 8, {}},
        {Id::IDC_VERSION, CtlKind::Edit, {}, 78, 50, 155, 12, {}},
        {IDC_SOURCE_LABEL, CtlKind::Static, QStringLiteral("Source language:"), 10, 73, 66, 8, {}},
        {Id::IDC_SOURCE_LANGUAGE, CtlKind::DropList, {}, 78, 71, 114, 145, {}},
        {IDC_TARGET_LABEL, CtlKind::Static, QStringLiteral("Target language:"), 10, 101, 66, 8, {}},
        {Id::IDC_TARGET_LANGUAGE, CtlKind::DropList, {}, 78, 99, 114, 112, {}},
        {Id::IDC_SELECT_FOLDER, CtlKind::Button, QStringLiteral("Select &Folder..."), 241, 10, 55, 14, {}},
        {IDC_FOLDER_LABEL, CtlKind::Static, QStringLiteral("Folder:"), 10, 123, 66, 8, {}},
        {Id::IDC_PROJECT_FOLDER, CtlKind::Edit, {}, 78, 121, 218, 12, {}},
        {IDOK, CtlKind::DefButton, QStringLiteral("OK"), 91, 148, 50, 14, {}},
        {IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 171, 149, 50, 14, {}},
    };
    return t;
}

// Adds the slash only where it is missing: "/work" becomes "/work/" and "/work/" stays. An empty
// folder becomes "/", the root, which is why the callers deal with an empty folder first.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The folder a project goes to when none is set: the user's home (the program folder is read-only).
std::string DefaultFolder() {
    return WithSlash(QDir::homePath().toStdString());
}

// A missing edit reads as empty text.
std::string TextOf(const QLineEdit* edit) {
    return edit ? edit->text().toStdString() : std::string();
}

} // namespace

CProjectSettingsDialog::CProjectSettingsDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("ProjectSettingsDialog"));
    SetTemplate(SettingsTemplate());
}

QComboBox* CProjectSettingsDialog::GetSourceBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_SOURCE_LANGUAGE));
}

QComboBox* CProjectSettingsDialog::GetTargetBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_TARGET_LANGUAGE));
}

QLineEdit* CProjectSettingsDialog::GetEdit(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(id));
}

// Fills a box with the known languages, sorted by display name, and selects the one with the given
// LCID.
void CProjectSettingsDialog::FillBox(QComboBox* box, LCID selected) {
    box->setUpdatesEnabled(false);
    box->clear();
    const CLanguageList& languages = LanguagesOf(*AfxGetAppContext());
    for (std::size_t i = 0; i < languages.GetCount(); ++i) {
        const CLanguageRecord& r = languages.GetAt(i);
        // The LCID travels with the item as its data, because after sorting a row number no longer
        // matches the index in the language list.
        box->addItem(QString::fromStdString(r.DisplayName), uint(r.Lcid));
    }
    box->model()->sort(0);
    // Has to follow the sort, which moves the rows. For an LCID not in the list findData gives -1
    // and the box shows no selection.
    box->setCurrentIndex(box->findData(uint(selected)));
    box->setUpdatesEnabled(true);
}

bool CProjectSettingsDialog::OnInitDialog() {
    // The project defaults of the Options page.
    m_strName = GetProfileString(kOptionsSection, "Project");
    m_strVendor = GetProfileString(kOptionsSection, "Vendor");
    m_strVersion = GetProfileString(kOptionsSection, "Version");
    m_strFolder = GetProfileString(kOptionsSection, "Folder");
    // The slash is ensured here as well, since the profile may hold a folder without one.
    m_strFolder = m_strFolder.empty() ? DefaultFolder() : WithSlash(m_strFolder);
    // 0 stands for a language not set; the built-in defaults 1033 and 1036 then step in, each on
    // its own.
    m_sourceLcid = GetProfileInt(kOptionsSection, "Source LCID", 0);
    m_targetLcid = GetProfileInt(kOptionsSection, "Target LCID", 0);
    if (m_sourceLcid == 0) m_sourceLcid = kDefaultSource;
    if (m_targetLcid == 0) m_targetLcid = kDefaultTarget;

    GetEdit(IDC_PROJECT_NAME)->setText(QString::fromStdString(m_strName));
    GetEdit(IDC_VENDOR)->setText(QString::fromStdString(m_strVendor));
    GetEdit(IDC_VERSION)->setText(QString::fromStdString(m_strVersion));
    SetLabelBuddy(this, IDC_NAME_LABEL, IDC_PROJECT_NAME);
    SetLabelBuddy(this, IDC_VENDOR_LABEL, IDC_VENDOR);
    SetLabelBuddy(this, IDC_VERSION_LABEL, IDC_VERSION);
    SetLabelBuddy(this, IDC_SOURCE_LABEL, IDC_SOURCE_LANGUAGE);
    SetLabelBuddy(this, IDC_TARGET_LABEL, IDC_TARGET_LANGUAGE);
    // Read-only rather than disabled, so a long path can still be scrolled and copied; the folder
    // changes only through the chooser.
    GetEdit(IDC_PROJECT_FOLDER)->setReadOnly(true);
    ShowFolder();
    FillBox(GetSourceBox(), m_sourceLcid);
    FillBox(GetTargetBox(), m_targetLcid);
    // activated is sent only when the user picks an entry, not when code sets the index, so
    // FillBox never changes the LCID members. The row's data is read at that moment, in sorted
    // order.
    connect(GetSourceBox(), &QComboBox::activated, this,
            [this](int i) { m_sourceLcid = LCID(GetSourceBox()->itemData(i).toUInt()); });
    connect(GetTargetBox(), &QComboBox::activated, this,
            [this](int i) { m_targetLcid = LCID(GetTargetBox()->itemData(i).toUInt()); });
    OnCommand(IDC_SELECT_FOLDER, [this] { OnSelectFolder(); });
    return true;
}

bool CProjectSettingsDialog::RunFolderChooser(QString& folder) {
    // An installed chooser replaces the Select Folder dialog entirely, and its return value stands
    // for OK or Cancel.
    if (chooseFolder) return chooseFolder(folder);
    CSelectFolderDialog chooser(IDS_SELECT_PROJECT_FOLDER, this);
    return chooser.Browse(folder) == IDOK;
}

void CProjectSettingsDialog::OnSelectFolder() {
    if (m_strFolder.empty()) m_strFolder = DefaultFolder();
    QString folder = QString::fromStdString(m_strFolder);
    // Cancel or an empty result keeps the folder already set; WithSlash keeps the rule that
    // m_strFolder ends with "/".
    if (RunFolderChooser(folder) && !folder.isEmpty()) m_strFolder = WithSlash(folder.toStdString());
    ShowFolder();
}

void CProjectSettingsDialog::ShowFolder() {
    QLineEdit* shown = GetEdit(IDC_PROJECT_FOLDER);
    if (!shown) return;
    const QString folder = QString::fromStdString(m_strFolder);
    shown->setText(folder);
    shown->setToolTip(folder);
    // A long path shows its end, where the project's own folder is named.
    shown->setCursorPosition(int(folder.size()));
}

// Tests in a fixed order, length first, then characters, then emptiness, and reports just the
// first failure: a name both too long and with a "?" in it is called too long.
UINT CProjectSettingsDialog::CheckName(const std::string& name) {
    const bool forbidden = name.find_first_of(kForbiddenNameCharacters) != std::string::npos;
    // Counts code points, so a character outside the basic plane counts once, not as two UTF-16
    // units or several bytes.
    const qsizetype characters = QString::fromStdString(name).toUcs4().size();
    // Two limits apply: 128 characters, and 255 bytes for the name with its extension, which
    // leaves 251 for the name. A name of 100 three-byte characters passes the first but takes 300
    // + 4 = 304 bytes and is refused.
    const bool tooLong =
        characters > kMaxNameLength ||
        name.size() + std::char_traits<char>::length(kProjectFileExtension) > kMaxFileNameBytes;
    if (tooLong) return IDS_PROJECT_NAME_TOO_LONG;
    if (forbidden) return IDS_PROJECT_NAME_INVALID;
    if (name.empty()) return IDS_PROJECT_NAME_MISSING;
    return 0;
}

std::string CProjectSettingsDialog::NameMessage(UINT messageId, const std::string& name) {
    const std::string text = LoadResString(messageId);
    // Only the message about forbidden characters is formatted with the name; the others are
    // returned as loaded.
    return messageId == IDS_PROJECT_NAME_INVALID ? resmodel::Format(text.c_str(), name.c_str()) : text;
}

void CProjectSettingsDialog::OnOK() {
    m_strName = TextOf(GetEdit(IDC_PROJECT_NAME));
    m_strVendor = TextOf(GetEdit(IDC_VENDOR));
    m_strVersion = TextOf(GetEdit(IDC_VERSION));
    // A refusal returns without EndDialog, so the dialog stays open for a correction. The members
    // already hold the refused texts by then and are read again at the next OK.
    if (const UINT refusal = CheckName(m_strName)) {
        AfxMessageBox(NameMessage(refusal, m_strName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Compares the members, not the boxes: they hold the profile's or default languages until the
    // user picks others.
    if (m_sourceLcid == m_targetLcid) {
        AfxMessageBox(kSameLanguagesMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
