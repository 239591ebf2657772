/*
 * Collects the options of a quality check and on OK copies them into a CQAChecker, which it passes
 * to the installed run operation. One table ties most check boxes to their checker switches and
 * serves both to set the initial states and to read them back. ApplyEnableRules greys out what
 * does not apply, but a greyed box keeps its tick and GetSettings still copies it. The tolerance
 * follows the slider at once, whereas m_otherLength is taken over only by a successful data
 * exchange, which therefore has to come before GetSettings.
 */
#include "project/ui/dlgqasettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "model/runcontext.h"
#include "model/textmeasure.h"
#include "platform/core/heldpanesink.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "project/project.h"
#include "project/qachecker.h"
#include "project/ui/openproject.h"
#include "resources/stringids.h"

namespace {

using Id = CDlgQASettings;

// A check box and the checker switch it sets, with its initial state.
struct CSwitchBox {
    int id;
    // A pointer to member lets one loop write every switch, as in checker.*box.member, without a
    // case for each box.
    bool CQA::*member;
    // Each new dialog starts from this state; ticks from an earlier dialog are not carried over,
    // unlike the tolerance.
    bool initial;
};

// Every check box that sets one switch directly ("Report Errors in Original Files" is the inverse of
// noSourceErrors and handled apart).
const std::vector<CSwitchBox>& SwitchBoxes() {
    // Each id here needs a check box in QaTemplate, because the loops use the result of Check
    // without a null test. A new comparison switch also belongs in ComparisonControls, or it stays
    // enabled during source only checks.
    static const std::vector<CSwitchBox> boxes = {
        {Id::IDC_SOURCE_ONLY, &CQA::sourceOnly, false},
        {Id::IDC_DIALOG_HOTKEYS, &CQA::dialogHotkeys, true},
        {Id::IDC_MENU_SHORTCUTS, &CQA::menuShortcuts, true},
        {Id::IDC_DOUBLE_SPACES, &CQA::doubleSpaces, true},
        {Id::IDC_LENGTH_CHECK, &CQA::stringMaxLength, true},
        {Id::IDC_HOTKEY_FORMAT, &CQA::hotkeyFormat, false},
        {Id::IDC_OVERLAPPING, &CQA::overlappingItems, true},
        {Id::IDC_TRUNCATED, &CQA::truncatedText, true},
        {Id::IDC_FITS_VGA, &CQA::dialogFitsVga, false},
        {Id::IDC_COUNT_VARIABLES, &CQA::countVariables, true},
        {Id::IDC_SPECIAL_CHARACTERS, &CQA::specialCharacters, true},
        {Id::IDC_SOURCE_TRANSLATED_EMPTY, &CQA::sourceTranslatedEmpty, true},
        {Id::IDC_EMPTY_SOURCE_TRANSLATED, &CQA::emptySourceTranslated, true},
        {Id::IDC_SAME_TEXT, &CQA::sameText, false},
        {Id::IDC_LEADING_TRAILING, &CQA::leadingTrailingSpaces, true},
        {Id::IDC_DIFFERENT_HOTKEYS, &CQA::differentHotkeys, true},
        {Id::IDC_ORDER_OF_VARIABLES, &CQA::orderOfVariables, false},
    };
    return boxes;
}

// The controls that only apply while "Source only checks" is off.
const std::vector<int>& ComparisonControls() {
    // The group boxes are listed along with their contents, so that the frame titles grey out too.
    static const std::vector<int> ids = {
        Id::IDC_COMPARISON_GROUP,        Id::IDC_COUNT_VARIABLES,         Id::IDC_SPECIAL_CHARACTERS,
        Id::IDC_SOURCE_TRANSLATED_EMPTY, Id::IDC_EMPTY_SOURCE_TRANSLATED, Id::IDC_SAME_TEXT,
        Id::IDC_LEADING_TRAILING,        Id::IDC_DIFFERENT_HOTKEYS,       Id::IDC_ORDER_OF_VARIABLES,
        Id::IDC_REPORTING_GROUP,         Id::IDC_REPORT_ORIGINAL,
    };
    return ids;
}

CDlgControl Box(int id, const char* text, int x, int y, int cx) {
    return {id, CtlKind::CheckBox, QString::fromUtf8(text), x, y, cx, 10, {}};
}

CDlgTemplate QaTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Quality Check");
    t.cx = 330;
    t.cy = 292;
    auto& c = t.controls;
    c.push_back(Box(Id::IDC_SOURCE_ONLY, "Source only checks", 7, 7, 150));
    c.push_back(
        {Id::IDC_REPORTING_GROUP, CtlKind::GroupBox, QStringLiteral("Reporting"), 7, 20, 316, 26, {}});
    c.push_back(Box(Id::IDC_REPORT_ORIGINAL, "Report Errors in Original Files", 15, 31, 200));
    c.push_back(Box(Id::IDC_DIALOG_HOTKEYS, "Clashing hot&keys in dialogs", 7, 52, 160));
    c.push_back(Box(Id::IDC_MENU_SHORTCUTS, "Clashing shortcut keys in &menus", 7, 64, 160));
    c.push_back(Box(Id::IDC_DOUBLE_SPACES, "&Double spaces", 7, 76, 160));
    c.push_back(Box(Id::IDC_HOTKEY_FORMAT, "Hotkey &format (double byte languages only)", 7, 88, 160));
    c.push_back(Box(Id::IDC_OVERLAPPING, "&Overlapping dialog items", 172, 52, 151));
    c.push_back(Box(Id::IDC_FITS_VGA, "Dialog fits on V&GA screen", 172, 64, 151));
    c.push_back(Box(Id::IDC_TRUNCATED, "Truncated te&xt in dialogs", 172, 76, 151));
    c.push_back({Id::IDC_TOLERANCE_LABEL,
                 CtlKind::Static,
                 QStringLiteral("Tolerance in pixels"),
                 182,
                 90,
                 100,
                 8,
                 {}});
    c.push_back({Id::IDC_TOLERANCE, CtlKind::Custom, {}, 180, 100, 110, 16, [](QWidget* parent) {
                     auto* slider = new QSlider(Qt::Horizontal, parent);
                     // The range is symmetric around 0, so a negative tolerance is a valid choice.
                     slider->setRange(-CDlgQASettings::kToleranceRange, CDlgQASettings::kToleranceRange);
                     slider->setTickInterval(CDlgQASettings::kToleranceTicks);
                     slider->setTickPosition(QSlider::TicksBelow);
                     return slider;
                 }});
    c.push_back({Id::IDC_TOLERANCE_VALUE, CtlKind::Static, QStringLiteral("0"), 294, 103, 25, 8, {}});
    c.push_back(Box(Id::IDC_LENGTH_CHECK, "Max &number of characters in string table entries:", 7, 122, 250));
    c.push_back({Id::IDC_LENGTH_4096,
                 CtlKind::Radio,
                 QStringLiteral("&4096 (32 bit Resources)"),
                 17,
                 135,
                 100,
                 10,
                 {}});
    c.push_back({Id::IDC_LENGTH_256,
                 CtlKind::Radio,
                 QStringLiteral("&256 (16 bit Resources)"),
                 122,
                 135,
                 100,
                 10,
                 {}});
    c.push_back({Id::IDC_LENGTH_OTHER, CtlKind::Radio, QStringLiteral("Othe&r:"), 227, 135, 40, 10, {}});
    c.push_back({Id::IDC_LENGTH_NUMBER, CtlKind::Edit, {}, 268, 134, 50, 12, {}});
    c.push_back({Id::IDC_COMPARISON_GROUP,
                 CtlKind::GroupBox,
                 QStringLiteral("Source and Translation Comparison Checks"),
                 7,
                 152,
                 316,
                 112,
                 {}});
    // In these texts a single ampersand marks the access key and a double one shows as one
    // ampersand. Backslashes are doubled for C++, so the second box lists \n, \t, \" and &. The
    // order here is the order on screen.
    const std::vector<std::pair<int, const char*>> comparison = {
        {Id::IDC_COUNT_VARIABLES, "Count &Variables (%s, %d etc.) in String Table Strings and #define Text"},
        {Id::IDC_SPECIAL_CHARACTERS, "Count Special &Characters (\\n, \\t, \\\", && etc.)"},
        {Id::IDC_SOURCE_TRANSLATED_EMPTY, "Source Text has been Translated with &Empty Text"},
        {Id::IDC_EMPTY_SOURCE_TRANSLATED, "Empty &Source Text that has been Translated"},
        {Id::IDC_SAME_TEXT, "Source and &Translation has Same Text"},
        {Id::IDC_LEADING_TRAILING, "&Leading and Trailing Spaces not matching Source"},
        {Id::IDC_DIFFERENT_HOTKEYS,
         "D&ifferent Hot Keys in Source and Translation (Double Byte languages only)"},
        {Id::IDC_ORDER_OF_VARIABLES,
         "Order of V&ariables (%s, %d etc.) in String Table Strings and #define Text"},
    };
    // Eight rows 12 apart run from 164 to 248, and the last ends at 258, inside the group that
    // ends at 264. A ninth would end at 270, so the group, the buttons below it and the dialog
    // height would have to move.
    int y = 164;
    for (const auto& [id, text] : comparison) {
        c.push_back(Box(id, text, 15, y, 300));
        y += 12;
    }
    c.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 219, 272, 50, 14, {}});
    c.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 273, 272, 50, 14, {}});
    return t;
}

} // namespace

// The tolerance starts from the application context, where OnOK stores it, so it lasts from one
// dialog to the next. The run operation is copied here, and a later change of the default does not
// reach this dialog.
CDlgQASettings::CDlgQASettings(QWidget* parent)
    : CDialog(0, parent), runOperation(DefaultOperation()),
      m_tolerance(AfxGetAppContext()->sizeToContentTolerance) {
    setObjectName(QStringLiteral("QASettingsDialog"));
    SetTemplate(QaTemplate());
}

std::function<bool(CQA&)>& CDlgQASettings::DefaultOperation() {
    // Created empty on the first call and shared from then on; the reference lets start-up code
    // assign the operation.
    static std::function<bool(CQA&)> operation;
    return operation;
}

QCheckBox* CDlgQASettings::Check(int id) const {
    return qobject_cast<QCheckBox*>(GetDlgItem(id));
}
QRadioButton* CDlgQASettings::Radio(int id) const {
    return qobject_cast<QRadioButton*>(GetDlgItem(id));
}
QLineEdit* CDlgQASettings::GetLengthNumber() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(IDC_LENGTH_NUMBER));
}
QSlider* CDlgQASettings::GetToleranceSlider() const {
    return qobject_cast<QSlider*>(GetDlgItem(IDC_TOLERANCE));
}
QLabel* CDlgQASettings::GetToleranceValue() const {
    return qobject_cast<QLabel*>(GetDlgItem(IDC_TOLERANCE_VALUE));
}

// All values are set before the signals are connected, so filling the dialog triggers no handler.
// One ApplyEnableRules at the end then settles what is enabled.
bool CDlgQASettings::OnInitDialog() {
    for (const CSwitchBox& box : SwitchBoxes())
        Check(box.id)->setChecked(box.initial);
    Check(IDC_REPORT_ORIGINAL)->setChecked(true);
    Radio(IDC_LENGTH_4096)->setChecked(true);
    GetLengthNumber()->setText(QString::number(kOtherLengthDefault));
    GetToleranceSlider()->setValue(m_tolerance);
    GetToleranceValue()->setText(QString::number(m_tolerance));
    QCheckBox* vga = Check(IDC_FITS_VGA);
    // The box starts unticked and no enable rule touches it, so the user cannot turn it on and
    // GetSettings passes false for this switch.
    vga->setEnabled(false);
    vga->setToolTip(QString::fromStdString(LoadResString(IDS_QA_VGA_NOT_CHECKED)));

    // Keeps the member and the number beside the slider in step while it moves, so m_tolerance is
    // current even before OK.
    connect(GetToleranceSlider(), &QSlider::valueChanged, this, [this](int value) {
        m_tolerance = value;
        GetToleranceValue()->setText(QString::number(value));
    });
    // The clicked signal comes from the user's action, not from setChecked; code that ticks a box
    // itself must call ApplyEnableRules afterwards. The two fixed lengths go through OnFixedLength
    // because they may also have to repair the number field.
    connect(Radio(IDC_LENGTH_4096), &QRadioButton::clicked, this, [this] { OnFixedLength(); });
    connect(Radio(IDC_LENGTH_256), &QRadioButton::clicked, this, [this] { OnFixedLength(); });
    // These are the other controls whose state ApplyEnableRules reads. The list mixes a radio
    // button with check boxes, hence the cast to their common base class.
    for (int id : {IDC_LENGTH_OTHER, IDC_LENGTH_CHECK, IDC_SOURCE_ONLY, IDC_TRUNCATED})
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(id)), &QAbstractButton::clicked, this,
                [this] { ApplyEnableRules(); });
    ApplyEnableRules();
    return true;
}

// Works everything out anew from the current ticks and keeps no state, so it can be called at any
// time and repeatedly. With the length check on and 4096 chosen, for example, the three radio
// buttons are enabled and the number field is grey.
void CDlgQASettings::ApplyEnableRules() {
    const bool length = Check(IDC_LENGTH_CHECK)->isChecked();
    for (int id : {IDC_LENGTH_4096, IDC_LENGTH_256, IDC_LENGTH_OTHER})
        GetDlgItem(id)->setEnabled(length);
    // The number needs both conditions: the length check is on and "Other" is the chosen length.
    GetLengthNumber()->setEnabled(length && Radio(IDC_LENGTH_OTHER)->isChecked());
    const bool comparisons = !Check(IDC_SOURCE_ONLY)->isChecked();
    for (int id : ComparisonControls())
        GetDlgItem(id)->setEnabled(comparisons);
    const bool truncation = Check(IDC_TRUNCATED)->isChecked();
    GetToleranceSlider()->setEnabled(truncation);
    GetToleranceValue()->setEnabled(truncation);
    GetDlgItem(IDC_TOLERANCE_LABEL)->setEnabled(truncation);
}

// The data exchange checks the number field whichever length is chosen. An unusable number left
// behind in the greyed field would make OK refuse over text the user can no longer edit, so it is
// replaced by the default here; a usable number is kept.
void CDlgQASettings::OnFixedLength() {
    if (!ReadLengthNumber()) GetLengthNumber()->setText(QString::number(kOtherLengthDefault));
    ApplyEnableRules();
}

// Gives the number only for plain digits from 1 to INT_MAX, with blanks around them allowed. " 300
// " gives 300; an empty field, "0", "-5" and "+5" give nothing.
std::optional<int> CDlgQASettings::ReadLengthNumber() const {
    const QString text = GetLengthNumber()->text().trimmed();
    bool ok = false;
    // Read as 64 bits so that a value too large for int is still seen in full: 2147483648 is
    // refused by the range test below instead of wrapping in the cast. Numbers beyond 64 bits
    // already fail here.
    const qulonglong value = text.toULongLong(&ok);
    // Digits only: no sign, no blank inside.
    for (QChar ch : text)
        if (!ch.isDigit()) ok = false;
    if (!ok || value < 1 || value > static_cast<qulonglong>(INT_MAX)) return std::nullopt;
    return static_cast<int>(value);
}

bool CDlgQASettings::DoDataExchange(bool save) {
    // Without the number field there is nothing to check, and the exchange counts as done.
    if (!GetLengthNumber()) return true;
    // Only saving is handled here; OnInitDialog fills the controls itself.
    if (!save) return true;
    const std::optional<int> number = ReadLengthNumber();
    // The number is checked before any member is written, so a refused exchange leaves
    // m_otherLength as it was.
    if (!number) {
        AfxMessageBox(IDS_QA_LENGTH_RANGE);
        // Puts the user on the refused text with all of it selected, so typing replaces it.
        GetLengthNumber()->setFocus();
        GetLengthNumber()->selectAll();
        return false;
    }
    m_otherLength = *number;
    m_tolerance = GetToleranceSlider()->value();
    return true;
}

// Reads the ticks straight from the controls, so they must still exist, but takes the typed length
// and the tolerance from the members.
void CDlgQASettings::GetSettings(CQA& checker) const {
    for (const CSwitchBox& box : SwitchBoxes())
        checker.*box.member = Check(box.id)->isChecked();
    // The box asks the opposite of what the switch says: ticked means source errors are reported,
    // so noSourceErrors becomes false.
    checker.noSourceErrors = !Check(IDC_REPORT_ORIGINAL)->isChecked();
    // A maximum is set even when the length check is off; whether to check at all travels
    // separately in stringMaxLength. The 32-bit limit is the fallback if neither of the other two
    // buttons is chosen.
    if (Radio(IDC_LENGTH_256)->isChecked())
        checker.maxStringLength = CQAChecker::kMaxLength16Bit;
    else if (Radio(IDC_LENGTH_OTHER)->isChecked())
        checker.maxStringLength = m_otherLength;
    else
        checker.maxStringLength = CQAChecker::kMaxLength32Bit;
    checker.tolerance = m_tolerance;
}

void CDlgQASettings::OnOK() {
    // An unusable length stops here with the dialog open, before the stored tolerance or the QA
    // pane is touched.
    if (!UpdateData(true)) return;
    CProject* project = OpenProjectOf(*AfxGetAppContext());
    if (!project || project->m_bNoSourceFiles) return; // an empty project: the dialog stays open
    CAppContext* app = AfxGetAppContext();
    // Stored before the run and whatever its outcome, so the next dialog opens with this tolerance
    // even after a cancelled check.
    app->sizeToContentTolerance = m_tolerance;
    CRunServices services = RunServicesOf(*app);
    // The dialog checks measure the same few fonts and many of the same texts again and again.
    std::optional<CCachedTextMeasurer> measureOnce;
    // The cache wraps the original measurer and takes its place in the services; with no measurer
    // there is nothing to wrap. The optional is declared outside the if, and above the context and
    // checker, because locals are destroyed in reverse order and the cache must outlive both.
    if (services.measurer) services.measurer = &measureOnce.emplace(*services.measurer);
    // The QA pane shows a run's findings only once the run is complete: a cancelled run leaves the
    // findings of the run before.
    std::optional<CHeldPaneSink> heldFindings;
    // Wrapped in the same way, and under the same rule of lifetime, as the measurer.
    if (services.output) services.output = &heldFindings.emplace(*services.output, OutputPane::QaErrors);
    // Made only after both replacements, so the checker works through the cache and the held sink.
    const CRunContext context(services);
    CQAChecker checker(context);
    // Relies on the exchange at the top having just stored the typed length.
    GetSettings(checker);
    // A missing operation is treated like a cancelled one: the held findings are not released and
    // no hidden ones are reported. The dialog closes in either case.
    if (runOperation && runOperation(checker)) {
        if (heldFindings) heldFindings->Release();
        checker.ReportHiddenFindings();
    }
    EndDialog(IDOK);
}
