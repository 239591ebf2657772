/*
 * Lets the user set the expansion and the output choice, shows a sample that is translated anew
 * whenever the slider moves, and then runs the configured engine. The sample and the real run each
 * build their own CPseudoTrans from the same choices and affix provider, so the preview follows
 * the settings OK will use. The slider's handler keeps m_expansion current, while m_createOutput
 * is read from its box only in the data exchange on OK. The run operation is copied from
 * DefaultOperation at construction, so the default must be set before the dialog is made.
 */
#include "project/ui/dlgpseudotrans.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "model/projectinfo.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "project/project.h"
#include "project/ui/openproject.h"
#include "project/ui/selectfolderdialog.h"
#include "resources/stringids.h"

namespace {

// US English: the language of the sample text itself, and its target when no project supplies one.
constexpr LCID kSampleLanguage = 0x0409;

CDlgTemplate PseudoTemplate() {
    using Id = CDlgPseudoTrans;
    CDlgTemplate t;
    t.caption = QStringLiteral("Pseudo Translation Settings");
    t.cx = 236;
    t.cy = 112;
    t.controls.push_back(
        {Id::IDC_SAMPLE_LABEL, CtlKind::Static, QStringLiteral("Sample Text:"), 7, 7, 160, 8, {}});
    t.controls.push_back({Id::IDC_SAMPLE, CtlKind::Static, {}, 7, 18, 222, 20, {}});
    t.controls.push_back(
        {Id::IDC_EXPANSION_LABEL, CtlKind::Static, QStringLiteral("Text Expansion:"), 7, 44, 60, 8, {}});
    t.controls.push_back({Id::IDC_PERCENT, CtlKind::Static, QStringLiteral("100 %"), 70, 44, 40, 8, {}});
    t.controls.push_back({Id::IDC_EXPANSION, CtlKind::Custom, {}, 7, 55, 222, 18, [](QWidget* parent) {
                              auto* slider = new QSlider(Qt::Horizontal, parent);
                              // This range is what keeps the expansion within 0 to kMaxExpansion;
                              // the dialog makes no later check.
                              slider->setRange(0, CPseudoTrans::kMaxExpansion);
                              slider->setTickInterval(CDlgPseudoTrans::kTickInterval);
                              slider->setTickPosition(QSlider::TicksBelow);
                              return slider;
                          }});
    t.controls.push_back({Id::IDC_CREATE_OUTPUT,
                          CtlKind::CheckBox,
                          QStringLiteral("Create Output Files"),
                          7,
                          78,
                          120,
                          10,
                          {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 125, 92, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 179, 92, 50, 14, {}});
    return t;
}

LCID SampleTarget() {
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    // A target LCID of 0 counts as not set, just like having no open project.
    return project && project->GetTargetLcid() ? project->GetTargetLcid() : kSampleLanguage;
}

} // namespace

CDlgPseudoTrans::CDlgPseudoTrans(QWidget* parent, const IPseudoAffixProvider* affixes)
    : CDialog(0, parent), runOperation(DefaultOperation()), m_affixes(affixes) {
    setObjectName(QStringLiteral("PseudoTransDialog"));
    SetTemplate(PseudoTemplate());
}

std::function<bool(CPseudoTrans&)>& CDlgPseudoTrans::DefaultOperation() {
    // One shared object is handed out by reference, so assigning to it changes what later dialogs
    // start with. Dialogs already made keep their copy.
    static std::function<bool(CPseudoTrans&)> operation;
    return operation;
}

QSlider* CDlgPseudoTrans::GetSlider() const {
    return qobject_cast<QSlider*>(GetDlgItem(IDC_EXPANSION));
}
QLabel* CDlgPseudoTrans::GetPercentLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(IDC_PERCENT));
}
QLabel* CDlgPseudoTrans::GetSampleLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(IDC_SAMPLE));
}
QCheckBox* CDlgPseudoTrans::GetCreateOutputBox() const {
    return qobject_cast<QCheckBox*>(GetDlgItem(IDC_CREATE_OUTPUT));
}

CPseudoTransChoices CDlgPseudoTrans::GetChoices() const {
    return {m_expansion, m_createOutput};
}

QString CDlgPseudoTrans::GetSampleText() const {
    return GetSampleLabel() ? GetSampleLabel()->text() : QString();
}

QString CDlgPseudoTrans::MakeSample(const CPseudoTransChoices& choices, const IPseudoAffixProvider* affixes) {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    CPseudoTrans engine(run, affixes);
    engine.SetFromDialog(choices);
    // The sample belongs to no file, so it has to be given a line number; without an affix
    // provider that number is what appears on both sides of the text.
    engine.currentLine = kSampleLine;
    engine.storeLanguage = SampleTarget();
    CCodePageString text(LoadResString(IDS_PSEUDO_SAMPLE_TEXT), kSampleLanguage);
    engine.Translate(text, true);
    // The language is asked for after Translate, so the bytes are decoded with the code page of
    // the text as it came out, not as it went in. If that language has no ANSI code page (0 or
    // less), the system's is used.
    const int cp = GetAnsiCodePage(text.GetLanguage());
    const auto utf8 = nls::ToUtf8(cp > 0 ? static_cast<UINT>(cp) : nls::GetSystemCodePage(), text.GetText());
    // When the conversion fails, the unconverted bytes are shown instead of nothing.
    return QString::fromStdString(utf8.value_or(text.GetText()));
}

bool CDlgPseudoTrans::OnInitDialog() {
    GetSampleLabel()->setWordWrap(true);
    // The controls get their values before the slider is connected, so this step starts no
    // translation. The single UpdateSample below then fills the label, even if the slider already
    // stood at the value and would have sent no signal.
    DoDataExchange(false);
    connect(GetSlider(), &QSlider::valueChanged, this, [this](int value) {
        m_expansion = value;
        UpdateSample();
    });
    UpdateSample();
    return true;
}

bool CDlgPseudoTrans::DoDataExchange(bool save) {
    QSlider* slider = GetSlider();
    QCheckBox* create = GetCreateOutputBox();
    // Missing controls count as success, so an exchange without them neither fails nor changes the
    // members.
    if (!slider || !create) return true;
    if (save) {
        m_expansion = slider->value();
        m_createOutput = create->isChecked();
    } else {
        slider->setValue(m_expansion);
        create->setChecked(m_createOutput);
    }
    return true;
}

void CDlgPseudoTrans::UpdateSample() {
    GetPercentLabel()->setText(QStringLiteral("%1 %").arg(m_expansion));
    GetSampleLabel()->setText(MakeSample(GetChoices(), m_affixes));
}

void CDlgPseudoTrans::OnOK() {
    // This brings the check box into m_createOutput, which no signal handler does, so it must come
    // before GetChoices.
    if (!UpdateData(true)) return;
    CProject* project = OpenProjectOf(*AfxGetAppContext());
    if (!project || project->m_bNoSourceFiles) return; // an empty project: the dialog stays open
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    CPseudoTrans engine(run, m_affixes);
    engine.SetFromDialog(GetChoices());
    if (engine.createOutput) {
        QString folder = QString::fromStdString(project->m_strOutputFolder);
        CSelectFolderDialog chooser(0, this);
        // Cancelling the folder choice returns to the open dialog with the project's output folder
        // unchanged.
        if (chooser.Browse(folder) != IDOK) return;
        engine.outputFolder = folder.toStdString();
        // The folder is remembered before the run, so it stays even when the operation reports
        // failure.
        project->m_strOutputFolder = engine.outputFolder;
    }
    // The engine lives on the stack, so the operation must be finished with it when it returns.
    // The dialog closes whatever it answers.
    if (runOperation) runOperation(engine);
    EndDialog(IDOK);
}
