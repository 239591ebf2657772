/*
 * Offers four kinds of leverage source as buttons and turns the pressed one into a named leverage
 * memory. Each of the two working buttons runs a handler that gets a path, builds the memory and
 * passes both to Finish, which stores the result and ends the dialog with IDOK. A handler that
 * returns before Finish leaves the dialog open and the stored result untouched, so the name, kind
 * and memory mean something only after IDOK.
 */
#include "project/ui/addleveragesourcedialog.h"

#include "model/logging.h"
#include "model/runcontext.h"
#include "parsing/script/parsemessages.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/glossary.h"
#include "project/project.h"
#include "project/ui/importglossarydialog.h"
#include "resources/stringids.h"

namespace {

CDlgTemplate AddSourceTemplate() {
    using Id = CAddLeverageSourceDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Select Leverage Source To Add");
    t.cx = 160;
    t.cy = 112;
    // The four source buttons share column and size and differ only in id, text and top. The tops
    // step by 18 (7, 25, 43, 61), which leaves 4 units between buttons 14 high.
    auto add = [&t](int id, const char* text, int y) {
        t.controls.push_back({id, CtlKind::Button, QString::fromUtf8(text), 14, y, 132, 14, {}});
    };
    add(Id::IDC_EXISTING_MEMORY, "Existing &leverage memory", 7);
    add(Id::IDC_EXISTING_PROJECT, "Existing p&roject file", 25);
    add(Id::IDC_FROM_PAIRS, "Create from &source/target pairs", 43);
    add(Id::IDC_FROM_GLOSSARY, "Create from gloss&ary", 61);
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 55, 91, 50, 14, {}});
    return t;
}

void ShowMessage(const std::string& text) {
    // Without a prompts object the text is dropped silently, so callers must not depend on the
    // user having seen it.
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CAddLeverageSourceDialog::CAddLeverageSourceDialog(QWidget* parent) : CDialog(0, parent) {
    setObjectName(QStringLiteral("AddLeverageSourceDialog"));
    SetTemplate(AddSourceTemplate());
    OnCommand(IDC_EXISTING_MEMORY, [this] { OnExistingMemory(); });
    OnCommand(IDC_FROM_GLOSSARY, [this] { OnCreateFromGlossary(); });
}

bool CAddLeverageSourceDialog::OnInitDialog() {
    // No source of these kinds can be read: offered, but not available.
    for (int id : {IDC_EXISTING_PROJECT, IDC_FROM_PAIRS}) {
        QWidget* button = GetDlgItem(id);
        button->setEnabled(false);
        button->setToolTip(QString::fromStdString(LoadResString(IDS_SOURCE_KIND_NOT_AVAILABLE)));
    }
    return true;
}

// The members are filled before EndDialog so that they are in place when the modal run returns.
// The dialog owns the memory until TakeMemory moves it out; a second TakeMemory gives null.
void CAddLeverageSourceDialog::Finish(std::string name, int kind, std::unique_ptr<ILeverageMemory> memory) {
    m_name = std::move(name);
    m_kind = kind;
    m_memory = std::move(memory);
    EndDialog(IDOK);
}

void CAddLeverageSourceDialog::OnExistingMemory() {
    CProject* project = GetOpenProject();
    // An open project makes the chooser start in its folder; with an empty path the standard
    // chooser sets no starting place.
    std::string path = project ? project->m_strFolder : std::string();
    if (!m_chooseFile(path, false, IDS_OPEN_LEVERAGE_MEMORY, IDS_FILTER_LEVERAGE_MEMORY, "lev")) return;
    auto memory = std::make_unique<CLeverageMemory>();
    std::string error;
    // Opening comes before Finish, so a file that cannot be opened never becomes the result; the
    // half-made memory is freed on return.
    if (!memory->Open(path, AfxGetAppContext()->files, error)) {
        ShowMessage(error); // the dialog stays open for another choice
        return;
    }
    Finish(path, LeverageSourceMemoryFile, std::move(memory));
}

void CAddLeverageSourceDialog::OnCreateFromGlossary() {
    CProject* project = GetOpenProject();
    if (!project) return;
    auto glossary = std::make_unique<CGlossary>(project->GetSourceLcid(), project->GetTargetLcid());
    // An LCID of 0 means the language is missing. This is tested before the import dialog opens,
    // so the user does not fill in details that would lead nowhere.
    if (glossary->GetSourceLcid() == 0 || glossary->GetTargetLcid() == 0) {
        ShowMessage(LoadResString(IDS_GLOSSARY_SOURCE_NEEDS_TARGET)); // no unit could be taken
        return;
    }
    // The nested dialog gets this dialog's runner and chooser, so a replaced pair also answers the
    // questions asked one level down.
    CImportGlossaryDialog import(this);
    import.m_runDialog = m_runDialog;
    import.m_chooseFile = m_chooseFile;
    if (import.RunWithFolder(project->m_strGlossaryFolder, m_runDialog) != IDOK) return;
    if (import.GetSettings().filePath.empty()) return;

    CAppContext* app = AfxGetAppContext();
    app->BeginWaitCursor();
    if (CProgressSink* progress = app->GetProgress()) progress->PostStatus(IDS_WORKING);
    // The settings have to be in the glossary before ReadFile, which is given nothing but the run
    // context.
    glossary->TakeImportSettings(import.GetSettings());
    const CRunContext run(RunServicesOf(*app));
    glossary->ReadFile(run);
    // The count is read while the glossary is still owned here; Finish moves it away below.
    LogMessage(run,
               FormatParseText(LoadResString(IDS_UNITS_ADDED_TO_MEMORY).c_str(), glossary->GetUnitsAdded()));
    app->EndWaitCursor();
    Finish(import.GetSettings().filePath, LeverageSourceGlossary, std::move(glossary));
}
