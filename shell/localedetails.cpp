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

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kCharSetLabels[15] = {
    "&Arabic", "&Baltic", "Central &European", "Chinese Big-&5", "Chinese GB-&2312", "K&orean (Johab)",
    "&Korean (Hangul)", "&Cyrillic", "&Greek", "&Hebrew", "&Japanese", "&Thai", "T&urkish", "&Vietnamese",
    "&Western (Ansi 1252)"};

int Ask(const std::string& text, UINT style)
{
    CPrompts* prompts = AfxGetAppContext()->GetPrompts();
    return prompts ? prompts->MessageBox(text, style) : IDOK;
}

// The character sets a family serves, from the writing systems the font database gives it.
std::vector<CFontFamilyEntry> SystemFamilies()
{
    std::vector<CFontFamilyEntry> out;
    const struct { QFontDatabase::WritingSystem ws; BYTE charsets[4]; } map[] = {
        {QFontDatabase::Latin, {0, 238, 186, 162}}, {QFontDatabase::Greek, {161}},
        {QFontDatabase::Cyrillic, {204}},           {QFontDatabase::Hebrew, {177}},
        {QFontDatabase::Arabic, {178}},             {QFontDatabase::Thai, {222}},
        {QFontDatabase::Vietnamese, {163}},         {QFontDatabase::SimplifiedChinese, {134}},
        {QFontDatabase::TraditionalChinese, {136}}, {QFontDatabase::Japanese, {128}},
        {QFontDatabase::Korean, {129, 130}},
    };
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family))
            continue; // only outline fonts, as the grids draw them at any size
        CFontFamilyEntry e;
        e.FaceName = family.toStdString();
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        for (const auto& m : map)
            if (systems.contains(m.ws))
                for (BYTE c : m.charsets)
                    if (c || m.ws == QFontDatabase::Latin)
                        e.CharSets.push_back(c);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace

// ---- hexadecimal edit ----

CHexEdit::CHexEdit(QWidget* parent) : QLineEdit(parent) {}

bool CHexEdit::AcceptsChar(QChar c) const
{
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex)
        return false;
    return limit_ < 0 || text().size() - selectedText().size() < limit_;
}

void CHexEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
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
    event->accept();
}

// ---- the dialog ----

const BYTE CLocaleDetailsDialog::kCharSets[15] = {178, 186, 238, 136, 134, 130, 129, 204,
                                                   161, 177, 128, 222, 162, 163, 0};

std::function<std::vector<CFontFamilyEntry>()> CLocaleDetailsDialog::EnumerateFamilies = SystemFamilies;

CLocaleDetailsDialog::CLocaleDetailsDialog(bool addMode, QWidget* parent) : QDialog(parent), addMode_(addMode)
{
    setWindowTitle("Locale Details");
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    primary_ = new CHexEdit(this);
    secondary_ = new CHexEdit(this);
    primary_->SetMaxLength(3);
    secondary_->SetMaxLength(2);
    lcidText_ = new QLabel(this);
    name_ = new QLineEdit(this);
    html_ = new QLineEdit(this);
    const std::pair<const char*, QWidget*> rows[] = {{"&Primary language ID (HEX) :", primary_},
                                                     {"&Secondary language ID (HEX) :", secondary_},
                                                     {"LCID:", lcidText_},
                                                     {"&Locale name:", name_},
                                                     {"Html locale:", html_}};
    int r = 0;
    for (auto [text, field] : rows) {
        auto* caption = new QLabel(QString::fromUtf8(text), this);
        caption->setBuddy(field);
        grid->addWidget(caption, r, 0);
        grid->addWidget(field, r++, 1);
    }
    auto* fontBox = new QGroupBox("Font for locale", this);
    auto* fontRow = new QHBoxLayout(fontBox);
    fonts_ = new QListWidget(this);
    fonts_->setSortingEnabled(true);
    fontRow->addWidget(fonts_, 1);
    auto* radioCol = new QGridLayout;
    fontRow->addLayout(radioCol);
    for (int i = 0; i < 15; ++i) {
        radios_[i] = new QRadioButton(QString::fromUtf8(kCharSetLabels[i]), this);
        radioCol->addWidget(radios_[i], i % 8, i / 8);
    }
    outer->addWidget(fontBox, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLocaleDetailsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLocaleDetailsDialog::reject);
}

CLocaleDetailsDialog::~CLocaleDetailsDialog() = default;

bool CLocaleDetailsDialog::IsLcidBuiltIn() const { return CLanguageList::IsBuiltIn(Lcid); }

void CLocaleDetailsDialog::InitDialog()
{
    if (initialised_)
        return;
    initialised_ = true;
    families_ = EnumerateFamilies ? EnumerateFamilies() : std::vector<CFontFamilyEntry>();
    for (std::size_t i = 0; i < families_.size(); ++i) {
        auto* item = new QListWidgetItem(Q(families_[i].FaceName));
        item->setData(Qt::UserRole, static_cast<int>(i));
        fonts_->addItem(item);
    }
    QListWidgetItem* pick = nullptr;
    for (int i = 0; i < fonts_->count() && !pick; ++i)
        if (fonts_->item(i)->text().startsWith(Q(FaceName), Qt::CaseInsensitive))
            pick = fonts_->item(i);
    if (!pick && fonts_->count())
        pick = fonts_->item(0);
    if (pick)
        fonts_->setCurrentItem(pick);

    if (!addMode_) {
        primary_->setEnabled(false);
        secondary_->setEnabled(false);
        const bool builtIn = IsLcidBuiltIn();
        lcidText_->setEnabled(!builtIn);
        html_->setEnabled(!builtIn);
        name_->setEnabled(!builtIn);
        for (QRadioButton* r : radios_)
            r->setEnabled(!builtIn);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03X", static_cast<unsigned>(Lcid & 0x3FF));
    primary_->setText(buf);
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>((Lcid & 0xFFFF) >> 10));
    secondary_->setText(buf);
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(Lcid));
    lcidText_->setText(buf);
    name_->setText(Q(DisplayName));
    html_->setText(Q(HtmlLocale));

    OnFontSelected();
    ok_->setEnabled(true);
    connect(fonts_, &QListWidget::currentRowChanged, this, [this] { OnFontSelected(); });
    connect(primary_, &QLineEdit::textEdited, this, [this] { OnHexChanged(); });
    connect(secondary_, &QLineEdit::textEdited, this, [this] { OnHexChanged(); });
    connect(name_, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(!name_->text().isEmpty()); });
    connect(html_, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(!html_->text().isEmpty()); });
}

int CLocaleDetailsDialog::exec()
{
    InitDialog();
    return QDialog::exec();
}

void CLocaleDetailsDialog::OnFontSelected()
{
    QListWidgetItem* item = fonts_->currentItem();
    if (!item)
        return;
    const CFontFamilyEntry& family = families_[item->data(Qt::UserRole).toInt()];
    for (QRadioButton* r : radios_)
        r->setEnabled(false);
    int match = -1, fallback = -1;
    const bool builtIn = IsLcidBuiltIn();
    for (BYTE cs : family.CharSets)
        for (int order = 0; order < 15; ++order)
            if (kCharSets[order] == cs) {
                if (cs == CharSet)
                    match = order;
                if (fallback < 0)
                    fallback = order;
                if (!builtIn)
                    radios_[order]->setEnabled(true);
            }
    const int check = match >= 0 ? match : fallback;
    for (int order = 0; order < 15; ++order) {
        radios_[order]->setAutoExclusive(false);
        radios_[order]->setChecked(order == check);
        radios_[order]->setAutoExclusive(true);
    }
}

LCID CLocaleDetailsDialog::ComputeLcid()
{
    unsigned primary = 0;
    const std::string p = primary_->text().toStdString();
    if (!p.empty()) {
        primary = static_cast<unsigned>(std::strtoul(p.substr(0, 3).c_str(), nullptr, 16));
        // A value of three digits may carry the sublanguage bits already (409 is 0x0409); one whose
        // language bits are all zero (400, 800, C00) names no language and is refused.
        if (primary >= 0x400 && (primary & 0x3FF) == 0) {
            primary_->clear();
            primary = 0;
        }
    }
    const std::string s = secondary_->text().toStdString();
    const unsigned secondary =
        s.empty() ? 0 : static_cast<unsigned>(std::strtoul(s.substr(0, 2).c_str(), nullptr, 16));
    // A secondary id of 0 (the preset "00") leaves the sublanguage a three-digit primary carries.
    if (secondary == 0) return static_cast<LCID>(primary & 0xFFFF);
    return static_cast<LCID>((primary & 0x3FF) | ((secondary & 0xFFFF) << 10)) & 0xFFFF;
}

void CLocaleDetailsDialog::OnHexChanged()
{
    Lcid = ComputeLcid();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(Lcid));
    lcidText_->setText(buf);
    if (Lcid) {
        std::string name = theLanguageList.GetLanguageName(Lcid);
        std::string code = theLanguageList.GetLanguageCode(Lcid);
        name_->setText(Q(name.empty() ? LoadResString(IDS_UNKNOWN_LANGUAGE) : name));
        html_->setText(Q(code.empty() ? std::string("XX") : code));
    }
}

void CLocaleDetailsDialog::accept()
{
    CharSet = 255;
    for (int order = 0; order < 15; ++order)
        if (radios_[order]->isChecked())
            CharSet = kCharSets[order];
    if (QListWidgetItem* item = fonts_->currentItem())
        FaceName = item->text().toStdString();
    DisplayName = name_->text().toStdString();
    HtmlLocale = html_->text().toStdString();
    if (addMode_)
        Lcid = ComputeLcid();
    if (!IsValidLocaleId(Lcid) && Ask(LoadResString(IDS_LCID_NOT_SYSTEM_LOCALE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (addMode_ && CLanguageList::IsBuiltIn(Lcid)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, LoadResString(IDS_LCID_IS_SYSTEM_DEFAULT).c_str(), static_cast<unsigned>(Lcid));
        Ask(buf, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}
