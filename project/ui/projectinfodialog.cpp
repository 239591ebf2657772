/*
 * Shows six facts about a project in disabled edit fields. The constructor copies them from the
 * project as strings, with the language names looked up from the LCIDs, and OnInitDialog disables
 * the fields and fills them through DoDataExchange. Later changes to the project do not reach a
 * dialog already built.
 */
#include "project/ui/projectinfodialog.h"

#include <QLineEdit>

#include "model/languagelist.h"
#include "platform/core/appcontext.h"
#include "project/project.h"

namespace {

CDlgTemplate InfoTemplate() {
    using Id = CProjectInfoDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Project Information");
    t.cx = 226;
    t.cy = 210;
    struct Row {
        const char* label;
        int id;
    };
    const Row rows[] = {{"Name:", Id::IDC_NAME},
                        {"File Name:", Id::IDC_FILE_NAME},
                        {"Version:", Id::IDC_VERSION},
                        {"Vendor:", Id::IDC_VENDOR},
                        {"Source Language:", Id::IDC_SOURCE_LANGUAGE},
                        {"Target Language:", Id::IDC_TARGET_LANGUAGE}};
    // Rows stand 26 units apart, from y = 12 to y = 142; the last field ends at 154, clear of the
    // OK button at 186.
    int y = 12;
    for (const Row& r : rows) {
        // The labels share the id -1 because nothing looks them up; they sit 2 units lower to line
        // up with the text in the fields.
        t.controls.push_back({-1, CtlKind::Static, QString::fromLatin1(r.label), 10, y + 2, 62, 8, {}});
        t.controls.push_back({r.id, CtlKind::Edit, {}, 74, y, 142, 12, {}});
        y += 26;
    }
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 88, 186, 50, 14, {}});
    return t;
}

} // namespace

CProjectInfoDialog::CProjectInfoDialog(CProject& project, QWidget* parent)
    : CDialog(IDD, parent), m_strName(project.m_strName), m_strFileName(ProjectFileName(project)),
      m_strSourceLanguage(LanguagesOf(*AfxGetAppContext()).GetLanguageName(project.GetSourceLcid())),
      m_strTargetLanguage(LanguagesOf(*AfxGetAppContext()).GetLanguageName(project.GetTargetLcid())),
      m_strVendor(project.m_strVendor), m_strVersion(project.m_strVersion) {
    setObjectName(QStringLiteral("ProjectInfoDialog"));
    SetTemplate(InfoTemplate());
}

std::string CProjectInfoDialog::ProjectFileName(CProject& project) {
    // No separator is put in, so the folder has to end with a slash: "/work/" and "Demo" give
    // "/work/Demo.loc".
    return project.m_strFolder + project.m_strName + ".loc";
}

QLineEdit* CProjectInfoDialog::GetField(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(id));
}

bool CProjectInfoDialog::OnInitDialog() {
    // GetField is used without a null check here and in DoDataExchange: an id listed in either
    // place needs an edit control in InfoTemplate.
    for (int id :
         {IDC_NAME, IDC_FILE_NAME, IDC_VERSION, IDC_VENDOR, IDC_SOURCE_LANGUAGE, IDC_TARGET_LANGUAGE})
        GetField(id)->setEnabled(false);
    return DoDataExchange(false);
}

bool CProjectInfoDialog::DoDataExchange(bool save) {
    if (save) return true; // nothing is edited here
    const std::pair<int, const std::string*> fields[] = {{IDC_NAME, &m_strName},
                                                         {IDC_FILE_NAME, &m_strFileName},
                                                         {IDC_VERSION, &m_strVersion},
                                                         {IDC_VENDOR, &m_strVendor},
                                                         {IDC_SOURCE_LANGUAGE, &m_strSourceLanguage},
                                                         {IDC_TARGET_LANGUAGE, &m_strTargetLanguage}};
    for (const auto& [id, text] : fields) {
        QLineEdit* field = GetField(id);
        field->setText(QString::fromStdString(*text));
        // setText leaves the cursor at the end, which would scroll a long text; moving it to 0
        // shows the beginning.
        field->setCursorPosition(0);
    }
    return true;
}
