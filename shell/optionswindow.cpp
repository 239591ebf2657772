#include "shell/optionswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "shell/optheader.h"

#include "model/languagelist.h"
#include "platform/core/resstrings.h"
#include "shell/optfontspage.h"
#include "resources/stringids.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Res(UINT id) { return Q(LoadResString(id)); }
constexpr int kHeaderHeight = 20;

} // namespace

// ---- page base ----

struct COptTabPage::Binding {
    int* ival = nullptr;
    std::string* sval = nullptr;
    std::vector<QAbstractButton*> buttons; // a check box, or the radios of one choice in index order
    QLineEdit* edit = nullptr;
};

COptTabPage::COptTabPage(COptTab* tab, QWidget* parent) : QWidget(parent), tab_(tab)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, kHeaderHeight + 6, 6, 6);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    outer->addStretch(1);
}

COptTabPage::~COptTabPage() = default;

void COptTabPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The header band: a grey ramp, lighter to the right, with the page title.
    QPainter p(this);
    const QRect band(0, 0, width(), kHeaderHeight);
    if (header_.isNull()) {
        // Made once, at the first display, across the page's width.
        const COptHeaderBitmap bmp = CreateHeaderGradient(band.width(), band.height());
        if (!bmp.Pixels.empty()) {
            header_ = QImage(bmp.Width, bmp.Height, QImage::Format_RGB555);
            for (int y = 0; y < bmp.Height; ++y)
                std::memcpy(header_.scanLine(y), &bmp.Pixels[static_cast<std::size_t>(y) * bmp.Width],
                            static_cast<std::size_t>(bmp.Width) * 2);
        }
    }
    if (header_.isNull())
        return; // no band, no title
    p.drawImage(band.topLeft(), header_, QRect(0, 0, header_.width(), band.height()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               Res(tab_->HeaderTitleId));
}

QAbstractButton* COptTabPage::AddCheck(QBoxLayout* into, const char* text, int* member)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    into->addWidget(box);
    auto b = std::make_unique<Binding>();
    b->ival = member;
    b->buttons = {box};
    bindings_.push_back(std::move(b));
    return box;
}

std::vector<QRadioButton*> COptTabPage::AddRadios(QBoxLayout* into, std::initializer_list<const char*> texts,
                                                   int* member)
{
    std::vector<QRadioButton*> radios;
    auto b = std::make_unique<Binding>();
    b->ival = member;
    auto* holder = new QWidget(this); // keeps the radios of one choice exclusive among themselves
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    for (const char* t : texts) {
        auto* r = new QRadioButton(QString::fromUtf8(t), holder);
        lay->addWidget(r);
        radios.push_back(r);
        b->buttons.push_back(r);
    }
    into->addWidget(holder);
    bindings_.push_back(std::move(b));
    return radios;
}

QLineEdit* COptTabPage::AddEdit(QBoxLayout* into, const char* label, std::string* member)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    if (label && *label) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(edit);
        row->addWidget(caption);
    }
    row->addWidget(edit, 1);
    into->addLayout(row);
    auto b = std::make_unique<Binding>();
    b->sval = member;
    b->edit = edit;
    bindings_.push_back(std::move(b));
    return edit;
}

QGroupBox* COptTabPage::AddGroup(QBoxLayout* into, const char* title, bool horizontal)
{
    auto* g = new QGroupBox(QString::fromUtf8(title), this);
    if (horizontal)
        new QHBoxLayout(g);
    else
        new QVBoxLayout(g);
    into->addWidget(g);
    return g;
}

void COptTabPage::UpdateData(bool save)
{
    for (auto& b : bindings_) {
        if (b->edit) {
            if (save)
                *b->sval = b->edit->text().toStdString();
            else if (b->edit->text().toStdString() != *b->sval)
                b->edit->setText(Q(*b->sval));
        } else if (b->buttons.size() == 1) {
            if (save)
                *b->ival = b->buttons[0]->isChecked() ? 1 : 0;
            else
                b->buttons[0]->setChecked(*b->ival == 1);
        } else {
            if (save) {
                int index = -1;
                for (std::size_t i = 0; i < b->buttons.size(); ++i)
                    if (b->buttons[i]->isChecked())
                        index = static_cast<int>(i);
                *b->ival = index;
            } else {
                for (std::size_t i = 0; i < b->buttons.size(); ++i) {
                    b->buttons[i]->setAutoExclusive(false);
                    b->buttons[i]->setChecked(static_cast<int>(i) == *b->ival);
                    b->buttons[i]->setAutoExclusive(true);
                }
            }
        }
    }
}

void COptTabPage::OnOptionClicked()
{
    UpdateData(true);
    UpdateControls();
}

QAbstractButton* COptTabPage::Button(const int* member, int index) const
{
    for (const auto& b : bindings_)
        if (b->ival == member && index < static_cast<int>(b->buttons.size()))
            return b->buttons[index];
    return nullptr;
}

QLineEdit* COptTabPage::Edit(const std::string* member) const
{
    for (const auto& b : bindings_)
        if (b->sval == member)
            return b->edit;
    return nullptr;
}

std::function<void(COptGlossaryExportTab&, QWidget*)>& GlossaryFieldsDialog()
{
    static std::function<void(COptGlossaryExportTab&, QWidget*)> hook;
    return hook;
}

// ---- the pages ----

namespace {

class CBinaryParserPage : public COptTabPage {
public:
    CBinaryParserPage(COptBinaryParserTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        create_ = AddCheck(Body(), "Create Report", &t->CreateReport);
        radios_ = AddRadios(Body(), {"Project Folder", "Specified Folder"}, &t->ReportFolderChoice);
        name_ = AddEdit(Body(), "File &name:", &t->ReportFileName);
        auto* row = new QHBoxLayout;
        Body()->addLayout(row);
        folder_ = AddEdit(row, "", &t->ReportFolder);
        browse_ = new QPushButton("...", this);
        row->addWidget(browse_);
        for (QAbstractButton* b : {create_, static_cast<QAbstractButton*>(radios_[0]), static_cast<QAbstractButton*>(radios_[1])})
            connect(b, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
        connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
    }
    void UpdateControls() override
    {
        const bool on = t_->CreateReport == 1;
        radios_[0]->setEnabled(on);
        radios_[1]->setEnabled(on);
        name_->setEnabled(on);
        folder_->setEnabled(on && t_->ReportFolderChoice == 1);
        browse_->setEnabled(on && t_->ReportFolderChoice == 1);
    }
    void OnBrowse()
    {
        UpdateData(true);
        if (t_->ReportFolder.empty())
            t_->ReportFolder = OptProgramFolder();
        const QString dir = QFileDialog::getExistingDirectory(this, Res(IDS_SELECT_BINARY_REPORT_FOLDER), Q(t_->ReportFolder));
        if (!dir.isEmpty())
            t_->ReportFolder = dir.toStdString() + "/";
        UpdateData(false);
    }

private:
    COptBinaryParserTab* t_;
    QAbstractButton* create_;
    std::vector<QRadioButton*> radios_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QPushButton* browse_;
};

class CBinaryOutputPage : public COptTabPage {
public:
    CBinaryOutputPage(COptBinaryOutputTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        QGroupBox* kinds = AddGroup(Body(), "Regenerate translations for");
        auto* k = static_cast<QBoxLayout*>(kinds->layout());
        AddCheck(k, "&Accelerators", &t->Accelerators);
        AddCheck(k, "D&ialogs", &t->Dialogs);
        AddCheck(k, "&Graphics", &t->Graphics);
        AddCheck(k, "&Menus", &t->Menus);
        AddCheck(k, "&String tables", &t->StringTables);
        AddCheck(k, "&User resources", &t->UserResources);
        AddCheck(k, "&Version info", &t->VersionInfo);
        QGroupBox* target = AddGroup(Body(), "Target Resources");
        auto* tl = static_cast<QBoxLayout*>(target->layout());
        auto radios = AddRadios(tl, {"&Replace existing", "Add &to existing"}, &t->TargetMode);
        QAbstractButton* inPlace = AddCheck(tl, "Rege&nerate in place", &t->RegenerateInPlace);
        connect(radios[0], &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            t_->RegenerateInPlace = 0;
            UpdateData(false);
        });
        connect(inPlace, &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            t_->TargetMode = 1;
            UpdateData(false);
        });
    }

private:
    COptBinaryOutputTab* t_;
};

class CRcParserPage : public COptTabPage {
public:
    CRcParserPage(COptRcParserTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        QGroupBox* inc = AddGroup(Body(), "Include file handling");
        auto* il = static_cast<QBoxLayout*>(inc->layout());
        QAbstractButton* ignore = AddCheck(il, "&Ignore include files", &t->IgnoreIncludeFiles);
        dependents_.push_back(AddCheck(il, "Search I&NCLUDE paths", &t->SearchIncludePaths));
        dependents_.push_back(AddCheck(il, "Search &PATH paths", &t->SearchPathPaths));
        QGroupBox* rep = AddGroup(Body(), "Reporting options");
        auto* rl = static_cast<QBoxLayout*>(rep->layout());
        dependents_.push_back(AddCheck(rl, "Report un&locatable include files", &t->ReportUnlocatableIncludes));
        dependents_.push_back(AddCheck(rl, "Report &unlocatable IDs", &t->ReportUnlocatableIds));
        connect(ignore, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
    }
    void UpdateControls() override
    {
        for (QAbstractButton* b : dependents_)
            b->setEnabled(t_->IgnoreIncludeFiles != 1);
    }

private:
    COptRcParserTab* t_;
    std::vector<QAbstractButton*> dependents_;
};

// A page with one check per resource kind (the translated-script and update pages).
class CResourceKindsPage : public COptTabPage {
protected:
    using COptTabPage::COptTabPage;
    template <class Tab>
    void AddKindChecks(QBoxLayout* l, Tab* t)
    {
        AddCheck(l, "&# defines", &t->Defines);
        AddCheck(l, "&Accelerators", &t->Accelerators);
        AddCheck(l, "&Conditional resources", &t->ConditionalResources);
        AddCheck(l, "D&ialogs", &t->Dialogs);
        AddCheck(l, "&Graphics", &t->Graphics);
        AddCheck(l, "&Menus", &t->Menus);
        AddCheck(l, "&String tables", &t->StringTables);
        AddCheck(l, "&User resources", &t->UserResources);
        AddCheck(l, "&Version Info", &t->VersionInfo);
    }
};

class CRcOutputPage : public CResourceKindsPage {
public:
    CRcOutputPage(COptRcOutputTab* t, QWidget* parent) : CResourceKindsPage(t, parent)
    {
        QGroupBox* g = AddGroup(Body(), "Regenerate translated");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddKindChecks(l, t);
    }
};

class CTranslatingPage : public COptTabPage {
public:
    CTranslatingPage(COptTranslatingTab* t, QWidget* parent) : COptTabPage(t, parent)
    {
        AddCheck(Body(), "Report &not matching items", &t->ReportNotMatching);
        AddCheck(Body(), "&Report possible control matching inconsistencies", &t->ReportMatchingInconsistencies);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
    }
};

class CUpdatingPage : public CResourceKindsPage {
public:
    CUpdatingPage(COptUpdatingTab* t, QWidget* parent) : CResourceKindsPage(t, parent)
    {
        QGroupBox* g = AddGroup(Body(), "Retain translations from");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddKindChecks(l, t);
        QGroupBox* r = AddGroup(Body(), "Reporting options");
        auto* rl = static_cast<QBoxLayout*>(r->layout());
        AddCheck(rl, "Report n&ot matching items", &t->ReportNotMatching);
        AddCheck(rl, "&Report possible control matching inconsistencies", &t->ReportMatchingInconsistencies);
    }
};

class CLeveragePage : public COptTabPage {
public:
    CLeveragePage(COptLeverageTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        AddCheck(Body(), "Conte&xt-sensitive leverage", &t->ContextSensitive);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
        QGroupBox* g = AddGroup(Body(), "Leverage into");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddCheck(l, "&# defines", &t->Defines);
        AddCheck(l, "&Conditional resources", &t->ConditionalResources);
        QAbstractButton* dialogs = AddCheck(l, "D&ialogs", &t->Dialogs);
        coords_ = AddCheck(l, "Leverage dialog c&oordinates", &t->LeverageCoordinates);
        AddCheck(l, "&Menus", &t->Menus);
        AddCheck(l, "&String tables", &t->StringTables);
        AddCheck(l, "&User resources", &t->UserResources);
        AddCheck(l, "&Version Info", &t->VersionInfo);
        coords_->setContentsMargins(16, 0, 0, 0);
        connect(dialogs, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
    }
    void UpdateControls() override { coords_->setEnabled(t_->Dialogs == 1); }

private:
    COptLeverageTab* t_;
    QAbstractButton* coords_;
};

class CPseudoTranslatePage : public COptTabPage {
public:
    CPseudoTranslatePage(COptPseudoTranslateTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        QGroupBox* g = AddGroup(Body(), "Pseudotranslate");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddCheck(l, "&# defines", &t->Defines);
        AddCheck(l, "&Conditional resources", &t->ConditionalResources);
        AddCheck(l, "D&ialogs", &t->Dialogs);
        AddCheck(l, "&Menus", &t->Menus);
        AddCheck(l, "&String tables", &t->StringTables);
        AddCheck(l, "&User resources", &t->UserResources);
        AddCheck(l, "&Version info", &t->VersionInfo);
        auto* row = new QHBoxLayout;
        Body()->addLayout(row);
        prefix_ = AddAffix(row, "Prefix", &t->PrefixChoice, &t->PrefixText);
        suffix_ = AddAffix(row, "Suffix", &t->SuffixChoice, &t->SuffixText);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
    }
    void UpdateControls() override
    {
        prefix_->setEnabled(t_->PrefixChoice == 1);
        suffix_->setEnabled(t_->SuffixChoice == 1);
    }

private:
    QLineEdit* AddAffix(QHBoxLayout* row, const char* title, int* choice, std::string* text)
    {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        auto* l = new QVBoxLayout(g);
        row->addWidget(g);
        auto radios = AddRadios(l, {"&Line number", "&Other:", "&None"}, choice);
        QLineEdit* edit = AddEdit(l, "", text);
        for (QRadioButton* r : radios)
            connect(r, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
        return edit;
    }
    COptPseudoTranslateTab* t_;
    QLineEdit* prefix_;
    QLineEdit* suffix_;
};

class CGlossaryExportPage : public COptTabPage {
public:
    CGlossaryExportPage(COptGlossaryExportTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        QGroupBox* fmt = AddGroup(Body(), "Format");
        auto radios = AddRadios(static_cast<QBoxLayout*>(fmt->layout()), {"&Quoralex", "&Custom"}, &t->GlossaryFormat);
        separators_ = AddGroup(Body(), "Separators");
        auto* sl = static_cast<QBoxLayout*>(separators_->layout());
        delimiter_ = AddCombo(sl, "&Field delimiter:", {IDS_DELIMITER_TAB, IDS_DELIMITER_COMMA, IDS_DELIMITER_DOT, IDS_DELIMITER_LINE_FEED});
        qualifier_ = AddCombo(sl, "Te&xt qualifier:", {IDS_DELIMITER_NONE, IDS_DELIMITER_DOUBLE_QUOTES_TEXT, IDS_DELIMITER_SINGLE_QUOTES_TEXT, IDS_DELIMITER_PARENTHESES_TEXT});
        AddCheck(Body(), "Include &untranslated Items", &t->IncludeUntranslated);
        AddCheck(Body(), "Remove &ampersands", &t->RemoveAmpersands);
        AddCheck(Body(), "Remove acc&elerators", &t->RemoveAccelerators);
        fields_ = new QPushButton("&Specify fields...", this);
        Body()->addWidget(fields_, 0, Qt::AlignLeft);
        fields_->setEnabled(static_cast<bool>(GlossaryFieldsDialog()));
        for (QRadioButton* r : radios)
            connect(r, &QAbstractButton::clicked, this, [this] {
                UpdateData(true);
                UpdateControls();
            });
        connect(fields_, &QPushButton::clicked, this, [this] {
            UpdateData(true);
            if (GlossaryFieldsDialog())
                GlossaryFieldsDialog()(*t_, this);
        });
    }
    void UpdateData(bool save) override
    {
        COptTabPage::UpdateData(save);
        if (save) {
            t_->DelimiterIndex = delimiter_->currentIndex();
            t_->QualifierIndex = qualifier_->currentIndex();
        }
    }
    void UpdateControls() override
    {
        const bool custom = t_->GlossaryFormat == 1;
        separators_->setEnabled(custom);
        delimiter_->setCurrentIndex(t_->DelimiterIndex);
        qualifier_->setCurrentIndex(t_->QualifierIndex);
    }

private:
    QComboBox* AddCombo(QBoxLayout* into, const char* label, std::initializer_list<UINT> ids)
    {
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(this);
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(combo);
        row->addWidget(caption);
        for (UINT id : ids)
            combo->addItem(Res(id).trimmed());
        row->addWidget(combo, 1);
        into->addLayout(row);
        return combo;
    }
    COptGlossaryExportTab* t_;
    QGroupBox* separators_;
    QComboBox* delimiter_;
    QComboBox* qualifier_;
    QPushButton* fields_;
};

class CProjectPage : public COptTabPage {
public:
    CProjectPage(COptProjectTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        AddEdit(Body(), "&Project name:", &t->ProjectName);
        AddEdit(Body(), "&Vendor:", &t->Vendor);
        AddEdit(Body(), "V&ersion:", &t->Version);
        source_ = AddCombo("&Source language:");
        target_ = AddCombo("&Target language:");
        auto* folder = new QPushButton("Select &folder...", this);
        Body()->addWidget(folder, 0, Qt::AlignLeft);
        FillCombos();
        connect(source_, &QComboBox::activated, this, [this] { t_->SourceLcid = source_->currentData().toUInt(); });
        connect(target_, &QComboBox::activated, this, [this] { t_->TargetLcid = target_->currentData().toUInt(); });
        connect(folder, &QPushButton::clicked, this, [this] {
            if (t_->Folder.empty())
                t_->Folder = OptProgramFolder() + "/";
            const QString dir = QFileDialog::getExistingDirectory(this, Res(IDS_SELECT_PROJECT_FOLDER), Q(t_->Folder));
            if (!dir.isEmpty())
                t_->Folder = dir.toStdString() + "/";
        });
    }
    void UpdateData(bool save) override
    {
        COptTabPage::UpdateData(save);
        if (!save)
            FillCombos();
    }
    void FillCombos()
    {
        for (auto [combo, lcid] : {std::pair{source_, t_->SourceLcid}, std::pair{target_, t_->TargetLcid}}) {
            combo->clear();
            int select = -1;
            for (std::size_t i = 0; i < theLanguageList.GetCount(); ++i) {
                const CLanguageRecord& r = theLanguageList.GetAt(i);
                combo->addItem(Q(r.DisplayName), QVariant::fromValue(static_cast<uint>(r.Lcid)));
            }
            combo->model()->sort(0);
            select = combo->findData(QVariant::fromValue(static_cast<uint>(lcid)));
            combo->setCurrentIndex(select); // a language not in the list leaves no selection
        }
    }
    QComboBox* Source() const { return source_; }
    QComboBox* Target() const { return target_; }

private:
    QComboBox* AddCombo(const char* label)
    {
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(this);
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(combo);
        row->addWidget(caption);
        row->addWidget(combo, 1);
        Body()->addLayout(row);
        return combo;
    }
    COptProjectTab* t_;
    QComboBox* source_;
    QComboBox* target_;
};

class CStatisticsPage : public COptTabPage {
public:
    CStatisticsPage(COptStatisticsTab* t, QWidget* parent) : COptTabPage(t, parent), t_(t)
    {
        QGroupBox* g = AddGroup(Body(), "Resource Complexity");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        auto* captions = new QHBoxLayout;
        captions->addStretch(1);
        captions->addWidget(new QLabel("Medium", this), 1);
        captions->addWidget(new QLabel("Complex", this), 1);
        l->addLayout(captions);
        for (auto [label, medium, complex] : {std::tuple{"Number of &dialog hotkeys:", &t->DialogMedium, &t->DialogComplex},
                                              std::tuple{"Number of &menu hotkeys:", &t->MenuMedium, &t->MenuComplex}}) {
            auto* row = new QHBoxLayout;
            auto* caption = new QLabel(QString::fromUtf8(label), this);
            row->addWidget(caption, 1);
            l->addLayout(row);
            for (std::string* member : {medium, complex}) {
                QLineEdit* e = AddEdit(row, "", member);
                if (member == medium)
                    caption->setBuddy(e);
                connect(e, &QLineEdit::textEdited, this, [this, member] {
                    UpdateData(true);
                    *member = COptStatisticsTab::Normalise(*member);
                    UpdateData(false);
                });
            }
        }
    }

private:
    COptStatisticsTab* t_;
};

} // namespace

COptTabPage* CreateOptTabPage(COptTab* tab, QWidget* parent)
{
    if (auto* t = dynamic_cast<COptBinaryParserTab*>(tab)) return new CBinaryParserPage(t, parent);
    if (auto* t = dynamic_cast<COptBinaryOutputTab*>(tab)) return new CBinaryOutputPage(t, parent);
    if (auto* t = dynamic_cast<COptRcParserTab*>(tab)) return new CRcParserPage(t, parent);
    if (auto* t = dynamic_cast<COptRcOutputTab*>(tab)) return new CRcOutputPage(t, parent);
    if (auto* t = dynamic_cast<COptTranslatingTab*>(tab)) return new CTranslatingPage(t, parent);
    if (auto* t = dynamic_cast<COptUpdatingTab*>(tab)) return new CUpdatingPage(t, parent);
    if (auto* t = dynamic_cast<COptLeverageTab*>(tab)) return new CLeveragePage(t, parent);
    if (auto* t = dynamic_cast<COptPseudoTranslateTab*>(tab)) return new CPseudoTranslatePage(t, parent);
    if (auto* t = dynamic_cast<COptGlossaryExportTab*>(tab)) return new CGlossaryExportPage(t, parent);
    if (auto* t = dynamic_cast<COptProjectTab*>(tab)) return new CProjectPage(t, parent);
    if (auto* t = dynamic_cast<COptStatisticsTab*>(tab)) return new CStatisticsPage(t, parent);
    if (auto* t = dynamic_cast<COptFontsTab*>(tab)) return new COptFontsPage(t, parent);
    return new COptTabPage(tab, parent);
}

// ---- the dialog ----

COptionsWindow::COptionsWindow(COptionsStore& store, QWidget* parent) : QDialog(parent), store_(store)
{
    setWindowTitle(Res(IDS_PAGE_OPTIONS));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(190);
    row->addWidget(tree_);
    stack_ = new QStackedWidget(this);
    row->addWidget(stack_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton("&Defaults", QDialogButtonBox::ResetRole);
    ok->setDefault(true); // Enter in any page closes through OK, validation included
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsWindow::reject);
    connect(defaults, &QPushButton::clicked, this, &COptionsWindow::OnDefaults);

    std::vector<QTreeWidgetItem*> parents;
    for (const COptionsTreeEntry& e : store_.Entries()) {
        parents.resize(e.Level);
        auto* item = e.Level == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, Res(e.LabelId));
        parents.push_back(item);
        if (!e.Page)
            continue;
        COptTabPage* page = CreateOptTabPage(e.Page, stack_);
        // Enter on a page closes the dialog through OK, also while one of the page's buttons has the
        // focus: a page button never becomes the default button.
        for (QPushButton* button : page->findChildren<QPushButton*>())
            button->setAutoDefault(false);
        page->UpdateData(false);
        page->UpdateControls();
        stack_->addWidget(page);
        pages_.push_back(page);
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
        if (!current_) {
            current_ = page;
            stack_->setCurrentWidget(page);
            tree_->setCurrentItem(item);
        }
    }
    tree_->collapseAll();
    if (tree_->topLevelItemCount())
        tree_->topLevelItem(0)->setExpanded(true);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        auto* page = static_cast<COptTabPage*>(item->data(0, Qt::UserRole).value<void*>());
        if (!page)
            return;
        current_ = page;
        stack_->setCurrentWidget(page);
    });
    resize(720, 480);
}

COptionsWindow::~COptionsWindow() = default;

COptTabPage* COptionsWindow::PageOf(const COptTab* tab) const
{
    for (COptTabPage* p : pages_)
        if (p->Tab() == tab)
            return p;
    return nullptr;
}

void COptionsWindow::ShowPage(const COptTab* tab)
{
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        auto* page = static_cast<COptTabPage*>((*it)->data(0, Qt::UserRole).value<void*>());
        if (page && page->Tab() == tab) {
            tree_->setCurrentItem(*it);
            return;
        }
    }
}

void COptionsWindow::accept()
{
    for (COptTabPage* page : pages_) {
        page->UpdateData(true);
        if (!page->Tab()->Validate())
            return; // the page has said why; the dialog stays open and nothing is stored
    }
    store_.StoreAll();
    QDialog::accept();
}

void COptionsWindow::reject()
{
    store_.LoadAll();
    QDialog::reject();
}

void COptionsWindow::OnDefaults()
{
    CPrompts* prompts = AfxGetAppContext()->GetPrompts();
    if (!prompts || prompts->MessageBox(LoadResString(IDS_REVERT_TO_DEFAULTS), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (COptTabPage* page : pages_) {
        page->Tab()->SetDefaults();
        page->UpdateData(false);
        page->UpdateControls();
    }
}

int RunOptionsDialog(COptionsStore& store, QWidget* parent)
{
    COptionsWindow window(store, parent);
    return window.exec();
}
