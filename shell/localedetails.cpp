/*
 * Builds the dialog's controls, fills them from fields the caller has preset, and writes those
 * fields back when OK is pressed. InitDialog runs once and loads fonts, ids and names. After that
 * each font selection goes through OnFontSelected, which decides the radios that can be chosen,
 * and each typed change of the two hexadecimal fields goes through OnHexChanged, which recomputes
 * Lcid and looks up a name and code for it. Labels, radios and kCharSets share one index from 0 to
 * 14, so all three must keep the same order.
 */
#include "shell/localedetails.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "model/languagelist.h"
#include "model/textfuncs.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Entry 0, Arabic, goes with 178 in kCharSets and entry 14, Western, with 0. A new label needs its
// value at the same place there, and the loops and arrays sized 15 must grow with it.
const char* const kCharSetLabels[15] = {"&Arabic",          "&Baltic",          "Central &European",
                                        "Chinese Big-&5",   "Chinese GB-&2312", "K&orean (Johab)",
                                        "&Korean (Hangul)", "&Cyrillic",        "&Greek",
                                        "&Hebrew",          "&Japanese",        "&Thai",
                                        "T&urkish",         "&Vietnamese",      "&Western (Ansi 1252)"};

// Without a prompts object the answer is IDOK. That is not IDYES, so the yes/no question in accept
// then counts as declined.
int Ask(const std::string& text, UINT style) {
    CPrompts* prompts = AfxGetAppContext()->GetPrompts();
    return prompts ? prompts->MessageBox(text, style) : IDOK;
}

// The character sets a family serves, from the writing systems the font database gives it.
std::vector<CFontFamilyEntry> SystemFamilies() {
    std::vector<CFontFamilyEntry> out;
    // Rows with fewer than four sets are padded with zeros, yet 0 is also the real value of the
    // Western set. The loop below therefore takes a zero from the Latin row only: a family with
    // just Greek gets {161}, one with just Latin gets {0, 238, 186, 162}.
    const struct {
        QFontDatabase::WritingSystem ws;
        BYTE charsets[4];
    } map[] = {
        {QFontDatabase::Latin, {0, 238, 186, 162}},
        {QFontDatabase::Greek, {161}},
        {QFontDatabase::Cyrillic, {204}},
        {QFontDatabase::Hebrew, {177}},
        {QFontDatabase::Arabic, {178}},
        {QFontDatabase::Thai, {222}},
        {QFontDatabase::Vietnamese, {163}},
        {QFontDatabase::SimplifiedChinese, {134}},
        {QFontDatabase::TraditionalChinese, {136}},
        {QFontDatabase::Japanese, {128}},
        {QFontDatabase::Korean, {129, 130}},
    };
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family))
            continue; // only outline fonts, as the grids draw them at any size
        CFontFamilyEntry e;
        e.FaceName = family.toStdString();
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        // The row order becomes the order of CharSets, and OnFontSelected falls back on the first
        // of them. A family that supports Latin thus falls back on Western.
        for (const auto& m : map)
            if (systems.contains(m.ws))
                for (BYTE c : m.charsets)
                    if (c || m.ws == QFontDatabase::Latin) e.CharSets.push_back(c);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace

// ---- hexadecimal edit ----

CHexEdit::CHexEdit(QWidget* parent) : QLineEdit(parent) {}

bool CHexEdit::AcceptsChar(QChar c) const {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
    // Selected text is about to be replaced, so it does not count: with a limit of 3, "409" is
    // full, but with its "0" selected 3 - 1 = 2 leaves room for one digit.
    return m_limit < 0 || text().size() - selectedText().size() < m_limit;
}

void CHexEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Enter and Escape produce no printable character, so they take this path too and keep their
    // usual effect on the dialog.
    if (event->key() == Qt::Key_Backspace || t.isEmpty() || !t[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event); // editing keys and shortcuts work as usual
        return;
    }
    if (t.size() == 1 && AcceptsChar(t[0])) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QApplication::beep();
    // Accepting the event keeps the refused key from travelling on to the parent widget.
    event->accept();
}

// ---- the dialog ----

const BYTE CLocaleDetailsDialog::kCharSets[15] = {178, 186, 238, 136, 134, 130, 129, 204,
                                                  161, 177, 128, 222, 162, 163, 0};

std::function<std::vector<CFontFamilyEntry>()> CLocaleDetailsDialog::EnumerateFamilies = SystemFamilies;

// Only creates and lays out the controls. The caller sets the public fields after construction, so
// their values are loaded later, in InitDialog.
CLocaleDetailsDialog::CLocaleDetailsDialog(bool addMode, QWidget* parent)
    : QDialog(parent), m_addMode(addMode) {
    setWindowTitle("Locale Details");
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    m_primary = new CHexEdit(this);
    m_secondary = new CHexEdit(this);
    m_primary->SetMaxLength(3);
    m_secondary->SetMaxLength(2);
    m_lcidText = new QLabel(this);
    m_name = new QLineEdit(this);
    m_html = new QLineEdit(this);
    const std::pair<const char*, QWidget*> rows[] = {{"&Primary language ID (HEX) :", m_primary},
                                                     {"&Secondary language ID (HEX) :", m_secondary},
                                                     {"LCID:", m_lcidText},
                                                     {"&Locale name:", m_name},
                                                     {"Html locale:", m_html}};
    int r = 0;
    for (auto [text, field] : rows) {
        auto* caption = new QLabel(QString::fromUtf8(text), this);
        caption->setBuddy(field);
        grid->addWidget(caption, r, 0);
        grid->addWidget(field, r++, 1);
    }
    auto* fontBox = new QGroupBox("Font for locale", this);
    auto* fontRow = new QHBoxLayout(fontBox);
    m_fonts = new QListWidget(this);
    m_fonts->setSortingEnabled(true);
    fontRow->addWidget(m_fonts, 1);
    auto* radioCol = new QGridLayout;
    fontRow->addLayout(radioCol);
    for (int i = 0; i < 15; ++i) {
        m_radios[i] = new QRadioButton(QString::fromUtf8(kCharSetLabels[i]), this);
        // Eight radios to a column: index 7 ends the first column, index 8 starts the second, and
        // 14 lands in row 6 of the second.
        radioCol->addWidget(m_radios[i], i % 8, i / 8);
    }
    outer->addWidget(fontBox, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLocaleDetailsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLocaleDetailsDialog::reject);
}

CLocaleDetailsDialog::~CLocaleDetailsDialog() = default;

bool CLocaleDetailsDialog::IsLcidBuiltIn() const {
    return CLanguageList::IsBuiltIn(Lcid);
}

void CLocaleDetailsDialog::InitDialog() {
    // A second run would list every family twice and connect the signals twice.
    if (m_initialised) return;
    m_initialised = true;
    m_families = EnumerateFamilies ? EnumerateFamilies() : std::vector<CFontFamilyEntry>();
    for (std::size_t i = 0; i < m_families.size(); ++i) {
        auto* item = new QListWidgetItem(Q(m_families[i].FaceName));
        // The list sorts itself, so a row number does not tell the place in m_families; the item
        // carries that index along.
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_fonts->addItem(item);
    }
    // The first row that starts with FaceName wins, whatever the case, so a longer name can stand
    // in for a family that is not installed. An empty FaceName matches the first row.
    QListWidgetItem* pick = nullptr;
    for (int i = 0; i < m_fonts->count() && !pick; ++i)
        if (m_fonts->item(i)->text().startsWith(Q(FaceName), Qt::CaseInsensitive)) pick = m_fonts->item(i);
    if (!pick && m_fonts->count()) pick = m_fonts->item(0);
    if (pick) m_fonts->setCurrentItem(pick);

    if (!m_addMode) {
        m_primary->setEnabled(false);
        m_secondary->setEnabled(false);
        const bool builtIn = IsLcidBuiltIn();
        m_lcidText->setEnabled(!builtIn);
        m_html->setEnabled(!builtIn);
        m_name->setEnabled(!builtIn);
        for (QRadioButton* r : m_radios)
            r->setEnabled(!builtIn);
    }
    char buf[16];
    // The low ten bits are the primary language and the six above them the sublanguage: 0x0409
    // shows as "009" and "01".
    std::snprintf(buf, sizeof buf, "%03X", static_cast<unsigned>(Lcid & 0x3FF));
    m_primary->setText(buf);
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>((Lcid & 0xFFFF) >> 10));
    m_secondary->setText(buf);
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(Lcid));
    m_lcidText->setText(buf);
    m_name->setText(Q(DisplayName));
    m_html->setText(Q(HtmlLocale));

    // The selection was made before the signal is connected, so the radios must be set by hand
    // here. The name and HTML signals are also connected late, because setText emits textChanged
    // and an empty preset would disable OK at once.
    OnFontSelected();
    m_ok->setEnabled(true);
    connect(m_fonts, &QListWidget::currentRowChanged, this, [this] { OnFontSelected(); });
    // textEdited fires for the user's edits but not for setText or clear, so the clear in
    // ComputeLcid does not call OnHexChanged again.
    connect(m_primary, &QLineEdit::textEdited, this, [this] { OnHexChanged(); });
    connect(m_secondary, &QLineEdit::textEdited, this, [this] { OnHexChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!m_name->text().isEmpty()); });
    connect(m_html, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!m_html->text().isEmpty()); });
}

int CLocaleDetailsDialog::exec() {
    InitDialog();
    return QDialog::exec();
}

// Enables the radios of the selected family's sets, except for a built-in language, and checks the
// one for CharSet or else the family's first. With sets {0, 238, 204}, CharSet 204 checks radio 7,
// while CharSet 161 is not served and radio 14 is checked.
void CLocaleDetailsDialog::OnFontSelected() {
    QListWidgetItem* item = m_fonts->currentItem();
    if (!item) return;
    const CFontFamilyEntry& family = m_families[item->data(Qt::UserRole).toInt()];
    for (QRadioButton* r : m_radios)
        r->setEnabled(false);
    int match = -1, fallback = -1;
    const bool builtIn = IsLcidBuiltIn();
    for (BYTE cs : family.CharSets)
        for (int order = 0; order < 15; ++order)
            if (kCharSets[order] == cs) {
                if (cs == CharSet) match = order;
                if (fallback < 0) fallback = order;
                if (!builtIn) m_radios[order]->setEnabled(true);
            }
    const int check = match >= 0 ? match : fallback;
    for (int order = 0; order < 15; ++order) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change. When the family has no known set, check is -1 and all radios end
        // up clear.
        m_radios[order]->setAutoExclusive(false);
        m_radios[order]->setChecked(order == check);
        m_radios[order]->setAutoExclusive(true);
    }
}

LCID CLocaleDetailsDialog::ComputeLcid() {
    unsigned primary = 0;
    const std::string p = m_primary->text().toStdString();
    if (!p.empty()) {
        // The length limit holds for typed characters only, so pasted text can be longer; just the
        // first three characters count here, and two for the secondary id.
        primary = static_cast<unsigned>(std::strtoul(p.substr(0, 3).c_str(), nullptr, 16));
        // A value of three digits may carry the sublanguage bits already (409 is 0x0409); one whose
        // language bits are all zero (400, 800, C00) names no language and is refused.
        if (primary >= 0x400 && (primary & 0x3FF) == 0) {
            m_primary->clear();
            primary = 0;
        }
    }
    const std::string s = m_secondary->text().toStdString();
    const unsigned secondary =
        s.empty() ? 0 : static_cast<unsigned>(std::strtoul(s.substr(0, 2).c_str(), nullptr, 16));
    // A secondary id of 0 (the preset "00") leaves the sublanguage a three-digit primary carries.
    if (secondary == 0) return static_cast<LCID>(primary & 0xFFFF);
    // An explicit secondary id replaces the sublanguage bits of the primary: "409" with "02" gives
    // 0x009 | 0x0800 = 0x0809. The last mask keeps 16 bits, so "FF", shifted to 0x3FC00,
    // contributes 0xFC00.
    return static_cast<LCID>((primary & 0x3FF) | ((secondary & 0xFFFF) << 10)) & 0xFFFF;
}

void CLocaleDetailsDialog::OnHexChanged() {
    Lcid = ComputeLcid();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(Lcid));
    m_lcidText->setText(buf);
    // With an LCID of zero the name and code stay as they were; an LCID the list does not know
    // gets placeholder texts.
    if (Lcid) {
        const CLanguageList& languages = LanguagesOf(*AfxGetAppContext());
        std::string name = languages.GetLanguageName(Lcid);
        std::string code = languages.GetLanguageCode(Lcid);
        m_name->setText(Q(name.empty() ? LoadResString(IDS_UNKNOWN_LANGUAGE) : name));
        m_html->setText(Q(code.empty() ? std::string("XX") : code));
    }
}

void CLocaleDetailsDialog::accept() {
    // 255 remains when no radio is checked.
    CharSet = 255;
    for (int order = 0; order < 15; ++order)
        if (m_radios[order]->isChecked()) CharSet = kCharSets[order];
    if (QListWidgetItem* item = m_fonts->currentItem()) FaceName = item->text().toStdString();
    DisplayName = m_name->text().toStdString();
    HtmlLocale = m_html->text().toStdString();
    // In change mode the id fields are locked and Lcid keeps its preset value.
    if (m_addMode) Lcid = ComputeLcid();
    if (!IsValidLocaleId(Lcid) &&
        Ask(LoadResString(IDS_LCID_NOT_SYSTEM_LOCALE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Returning without QDialog::accept leaves the dialog open, so the user can enter another
    // LCID.
    if (m_addMode && CLanguageList::IsBuiltIn(Lcid)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, LoadResString(IDS_LCID_IS_SYSTEM_DEFAULT).c_str(),
                      static_cast<unsigned>(Lcid));
        Ask(buf, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}
