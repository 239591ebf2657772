/*
 * Builds the Options dialog: a tree on the left picks one page from a stack, and each page shows
 * the settings held by one page object of the store. Page constructors register bindings between
 * controls and the object's int or string members, and UpdateData walks those bindings in either
 * direction, while combo boxes are handled by the pages that own them. UpdateControls reads
 * members, not widgets, so a click handler has to save first and update afterwards. Members
 * therefore change while the dialog is still open: OK writes them out through the store, and
 * Cancel reloads them from it.
 */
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
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "shell/optfontspage.h"

namespace {

// The std::string is taken as UTF-8, which matches toStdString() on the way back, so text survives
// a round trip through an edit.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
QString Res(UINT id) {
    return Q(LoadResString(id));
}
// Shared by the layout margin in the constructor and the band drawn in paintEvent; the two have to
// agree or controls would slide under the band.
constexpr int kHeaderHeight = 20;

} // namespace

// ---- page base ----

struct COptTabPage::Binding {
    // The builders set either ival (with buttons) or sval (with edit). UpdateData tells the kinds
    // apart by edit first and then by the number of buttons. The pointers lead straight into the
    // page object, which must outlive the page.
    int* ival = nullptr;
    std::string* sval = nullptr;
    std::vector<QAbstractButton*> buttons; // a check box, or the radios of one choice in index order
    QLineEdit* edit = nullptr;
};

COptTabPage::COptTabPage(COptTab* tab, QWidget* parent) : QWidget(parent), m_tab(tab) {
    auto* outer = new QVBoxLayout(this);
    // The top margin is 20 + 6 = 26 pixels, leaving the band free and a gap of 6 below it.
    outer->setContentsMargins(6, kHeaderHeight + 6, 6, 6);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);
    // The stretch takes the spare height, so controls stay packed at the top of a tall page.
    outer->addStretch(1);
}

// Defined here because the header only declares Binding, and destroying the unique_ptr vector
// needs the complete type.
COptTabPage::~COptTabPage() = default;

void COptTabPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The header band: a grey ramp, lighter to the right, with the page title.
    QPainter p(this);
    const QRect band(0, 0, width(), kHeaderHeight);
    if (m_header.isNull()) {
        // Made once, at the first display, across the page's width.
        const COptHeaderBitmap bmp = CreateHeaderGradient(band.width(), band.height());
        if (!bmp.Pixels.empty()) {
            // Pixels holds 16-bit values packed without gaps, row y starting at y * Width, while
            // QImage pads each scan line to a multiple of 4 bytes. A width of 101 gives 202 bytes
            // of pixels in a 204-byte line, so the rows are copied one by one rather than as a
            // single block.
            m_header = QImage(bmp.Width, bmp.Height, QImage::Format_RGB555);
            for (int y = 0; y < bmp.Height; ++y)
                std::memcpy(m_header.scanLine(y), &bmp.Pixels[static_cast<std::size_t>(y) * bmp.Width],
                            static_cast<std::size_t>(bmp.Width) * 2);
        }
    }
    if (m_header.isNull()) return; // no band, no title
    p.drawImage(band.topLeft(), m_header, QRect(0, 0, m_header.width(), band.height()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               Res(m_tab->HeaderTitleId));
}

// Binds a single button, which is what makes UpdateData treat the member as a 0/1 flag. The box
// starts unticked; the member's value reaches it only with the first UpdateData(false).
QAbstractButton* COptTabPage::AddCheck(QBoxLayout* into, const char* text, int* member) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    into->addWidget(box);
    auto b = std::make_unique<Binding>();
    b->ival = member;
    b->buttons = {box};
    m_bindings.push_back(std::move(b));
    return box;
}

// The member holds the position of the chosen text in the list, so reordering the texts changes
// the meaning of stored values. Pass at least two: a binding with one button is handled as a check
// box.
std::vector<QRadioButton*> COptTabPage::AddRadios(QBoxLayout* into, std::initializer_list<const char*> texts,
                                                  int* member) {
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
    m_bindings.push_back(std::move(b));
    return radios;
}

// Returns the edit so that a page can enable it or connect to it. With a null or empty label the
// edit stands alone in its row, as in the folder and affix rows.
QLineEdit* COptTabPage::AddEdit(QBoxLayout* into, const char* label, std::string* member) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    if (label && *label) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        // The buddy link lets the caption's & shortcut move the focus to the edit.
        caption->setBuddy(edit);
        row->addWidget(caption);
    }
    row->addWidget(edit, 1);
    into->addLayout(row);
    auto b = std::make_unique<Binding>();
    b->sval = member;
    b->edit = edit;
    m_bindings.push_back(std::move(b));
    return edit;
}

// The layout installed here is a QHBoxLayout or a QVBoxLayout, which is why callers may
// static_cast the group's layout() to QBoxLayout.
QGroupBox* COptTabPage::AddGroup(QBoxLayout* into, const char* title, bool horizontal) {
    auto* g = new QGroupBox(QString::fromUtf8(title), this);
    if (horizontal)
        new QHBoxLayout(g);
    else
        new QVBoxLayout(g);
    into->addWidget(g);
    return g;
}

// Moves every binding of the page, not just the control that was touched. A handler that changes a
// member must therefore call it with true before the change, or the final UpdateData(false) would
// overwrite what the user has entered in the other controls.
void COptTabPage::UpdateData(bool save) {
    for (auto& b : m_bindings) {
        if (b->edit) {
            // When loading, setText is skipped if the text already matches, because it would move
            // the cursor to the end. The statistics page loads after each keystroke and relies on
            // this.
            if (save)
                *b->sval = b->edit->text().toStdString();
            else if (b->edit->text().toStdString() != *b->sval)
                b->edit->setText(Q(*b->sval));
        } else if (b->buttons.size() == 1) {
            // Only 1 ticks the box. Another value, such as 2 or -1, shows as unticked and becomes
            // 0 at the next save.
            if (save)
                *b->ival = b->buttons[0]->isChecked() ? 1 : 0;
            else
                b->buttons[0]->setChecked(*b->ival == 1);
        } else {
            if (save) {
                // Stays -1 when no radio is checked. Loading -1 matches no index and clears them
                // all, so "no choice" survives a save and a load.
                int index = -1;
                for (std::size_t i = 0; i < b->buttons.size(); ++i)
                    if (b->buttons[i]->isChecked()) index = static_cast<int>(i);
                *b->ival = index;
            } else {
                for (std::size_t i = 0; i < b->buttons.size(); ++i) {
                    // Qt refuses to uncheck the checked button of an auto-exclusive set. With
                    // radio 0 checked and a member of -1, setChecked(false) would have no effect
                    // and the old choice would stay visible, so exclusivity is lifted around the
                    // change.
                    b->buttons[i]->setAutoExclusive(false);
                    b->buttons[i]->setChecked(static_cast<int>(i) == *b->ival);
                    b->buttons[i]->setAutoExclusive(true);
                }
            }
        }
    }
}

// The save must come first: UpdateControls decides from the members, and would otherwise enable
// controls by the state before the click.
void COptTabPage::OnOptionClicked() {
    UpdateData(true);
    UpdateControls();
}

// Looks a binding up by the address of its member, not by its value. For radios the index is the
// choice: with two radios, 0 and 1 give a button and 2 gives null.
QAbstractButton* COptTabPage::Button(const int* member, int index) const {
    for (const auto& b : m_bindings)
        if (b->ival == member && index < static_cast<int>(b->buttons.size())) return b->buttons[index];
    return nullptr;
}

QLineEdit* COptTabPage::Edit(const std::string* member) const {
    for (const auto& b : m_bindings)
        if (b->sval == member) return b->edit;
    return nullptr;
}

// Returns a reference to one static function object, so assigning to the result installs the
// dialog for the whole program. It starts out empty, and an empty std::function tests false.
std::function<void(COptGlossaryExportTab&, QWidget*)>& GlossaryFieldsDialog() {
    static std::function<void(COptGlossaryExportTab&, QWidget*)> hook;
    return hook;
}

// ---- the pages ----

namespace {

// Two levels of dependency: the report switch governs the whole page, and the folder choice
// additionally governs the folder edit and its browse button.
class CBinaryParserPage : public COptTabPage {
public:
    CBinaryParserPage(COptBinaryParserTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        m_create = AddCheck(Body(), "Create Report", &t->CreateReport);
        m_radios = AddRadios(Body(), {"Project Folder", "Specified Folder"}, &t->ReportFolderChoice);
        m_name = AddEdit(Body(), "File &name:", &t->ReportFileName);
        auto* row = new QHBoxLayout;
        Body()->addLayout(row);
        m_folder = AddEdit(row, "", &t->ReportFolder);
        m_browse = new QPushButton("...", this);
        row->addWidget(m_browse);
        // clicked comes from user action and not from setChecked, so loading values into these
        // buttons does not call the handler back.
        for (QAbstractButton* b : {m_create, static_cast<QAbstractButton*>(m_radios[0]),
                                   static_cast<QAbstractButton*>(m_radios[1])})
            connect(b, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
        connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    }
    void UpdateControls() override {
        // With CreateReport 1 and ReportFolderChoice 0 the name can be edited but the folder
        // cannot; choice 1, "Specified Folder", opens both. With CreateReport 0 everything below
        // the first box is disabled.
        const bool on = m_t->CreateReport == 1;
        m_radios[0]->setEnabled(on);
        m_radios[1]->setEnabled(on);
        m_name->setEnabled(on);
        m_folder->setEnabled(on && m_t->ReportFolderChoice == 1);
        m_browse->setEnabled(on && m_t->ReportFolderChoice == 1);
    }
    void OnBrowse() {
        // Takes in a folder typed just now, so the chooser starts there and the reload at the end
        // does not lose edits made elsewhere on the page.
        UpdateData(true);
        // The fallback is written to the member itself, so it also appears in the edit when the
        // chooser is cancelled.
        if (m_t->ReportFolder.empty()) m_t->ReportFolder = OptProgramFolder();
        const QString dir = QFileDialog::getExistingDirectory(this, Res(IDS_SELECT_BINARY_REPORT_FOLDER),
                                                              Q(m_t->ReportFolder));
        // Cancelling returns an empty string and keeps the folder. A chosen path comes without a
        // trailing separator, so "/tmp/out" is kept as "/tmp/out/".
        if (!dir.isEmpty()) m_t->ReportFolder = dir.toStdString() + "/";
        UpdateData(false);
    }

private:
    COptBinaryParserTab* m_t;
    QAbstractButton* m_create;
    std::vector<QRadioButton*> m_radios;
    QLineEdit* m_name;
    QLineEdit* m_folder;
    QPushButton* m_browse;
};

// Keeps "Replace existing" and "Regenerate in place" from being picked together. The resource
// boxes need no handler; their state is taken when the page is next saved.
class CBinaryOutputPage : public COptTabPage {
public:
    CBinaryOutputPage(COptBinaryOutputTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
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
        // Picking "Replace existing" (index 0) clears the in-place flag. Save, change, load is the
        // needed order: the save brings in the click, and the load shows the corrected flag.
        connect(radios[0], &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            m_t->RegenerateInPlace = 0;
            UpdateData(false);
        });
        // A click on the box selects "Add to existing", whether it ticks or clears the box. From
        // TargetMode 0, ticking it gives RegenerateInPlace 1 and TargetMode 1.
        connect(inPlace, &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            m_t->TargetMode = 1;
            UpdateData(false);
        });
    }

private:
    COptBinaryOutputTab* m_t;
};

// Ignoring include files makes the search and reporting options pointless, so they are greyed out
// together.
class CRcParserPage : public COptTabPage {
public:
    CRcParserPage(COptRcParserTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        QGroupBox* inc = AddGroup(Body(), "Include file handling");
        auto* il = static_cast<QBoxLayout*>(inc->layout());
        QAbstractButton* ignore = AddCheck(il, "&Ignore include files", &t->IgnoreIncludeFiles);
        m_dependents.push_back(AddCheck(il, "Search I&NCLUDE paths", &t->SearchIncludePaths));
        m_dependents.push_back(AddCheck(il, "Search &PATH paths", &t->SearchPathPaths));
        QGroupBox* rep = AddGroup(Body(), "Reporting options");
        auto* rl = static_cast<QBoxLayout*>(rep->layout());
        m_dependents.push_back(
            AddCheck(rl, "Report un&locatable include files", &t->ReportUnlocatableIncludes));
        m_dependents.push_back(AddCheck(rl, "Report &unlocatable IDs", &t->ReportUnlocatableIds));
        connect(ignore, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
    }
    void UpdateControls() override {
        // Disabling leaves the ticks alone, and UpdateData still saves them, so the earlier
        // settings return when the first box is cleared.
        for (QAbstractButton* b : m_dependents)
            b->setEnabled(m_t->IgnoreIncludeFiles != 1);
    }

private:
    COptRcParserTab* m_t;
    std::vector<QAbstractButton*> m_dependents;
};

// A page with one check per resource kind (the translated-script and update pages).
class CResourceKindsPage : public COptTabPage {
protected:
    using COptTabPage::COptTabPage;
    // A template, so that it works for different page object types; Tab only has to offer int
    // members with these names. Adding a kind here adds it to both the script output and the
    // updating page, and both objects then need the member.
    template <class Tab> void AddKindChecks(QBoxLayout* l, Tab* t) {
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

// Plain bindings with no handlers: the ticks reach the members when OK saves the page.
class CRcOutputPage : public CResourceKindsPage {
public:
    CRcOutputPage(COptRcOutputTab* t, QWidget* parent) : CResourceKindsPage(t, parent) {
        QGroupBox* g = AddGroup(Body(), "Regenerate translated");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddKindChecks(l, t);
    }
};

// No option here depends on another, so the base versions of UpdateData and UpdateControls are
// enough.
class CTranslatingPage : public COptTabPage {
public:
    CTranslatingPage(COptTranslatingTab* t, QWidget* parent) : COptTabPage(t, parent) {
        AddCheck(Body(), "Report &not matching items", &t->ReportNotMatching);
        AddCheck(Body(), "&Report possible control matching inconsistencies",
                 &t->ReportMatchingInconsistencies);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
    }
};

// Puts the shared resource boxes and the page's own reporting boxes in separate groups, although
// all of them go through the same binding list.
class CUpdatingPage : public CResourceKindsPage {
public:
    CUpdatingPage(COptUpdatingTab* t, QWidget* parent) : CResourceKindsPage(t, parent) {
        QGroupBox* g = AddGroup(Body(), "Retain translations from");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddKindChecks(l, t);
        QGroupBox* r = AddGroup(Body(), "Reporting options");
        auto* rl = static_cast<QBoxLayout*>(r->layout());
        AddCheck(rl, "Report n&ot matching items", &t->ReportNotMatching);
        AddCheck(rl, "&Report possible control matching inconsistencies", &t->ReportMatchingInconsistencies);
    }
};

// One dependency: dialog coordinates can only be leveraged along with dialogs, so that box follows
// the "Dialogs" box.
class CLeveragePage : public COptTabPage {
public:
    CLeveragePage(COptLeverageTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        AddCheck(Body(), "Conte&xt-sensitive leverage", &t->ContextSensitive);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
        QGroupBox* g = AddGroup(Body(), "Leverage into");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        AddCheck(l, "&# defines", &t->Defines);
        AddCheck(l, "&Conditional resources", &t->ConditionalResources);
        QAbstractButton* dialogs = AddCheck(l, "D&ialogs", &t->Dialogs);
        m_coords = AddCheck(l, "Leverage dialog c&oordinates", &t->LeverageCoordinates);
        AddCheck(l, "&Menus", &t->Menus);
        AddCheck(l, "&String tables", &t->StringTables);
        AddCheck(l, "&User resources", &t->UserResources);
        AddCheck(l, "&Version Info", &t->VersionInfo);
        m_coords->setContentsMargins(16, 0, 0, 0);
        connect(dialogs, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
    }
    // Only the enabled state changes; LeverageCoordinates keeps its value while Dialogs is off.
    void UpdateControls() override { m_coords->setEnabled(m_t->Dialogs == 1); }

private:
    COptLeverageTab* m_t;
    QAbstractButton* m_coords;
};

// Prefix and suffix are built by the same helper but bound to separate members, so each has its
// own choice and its own text.
class CPseudoTranslatePage : public COptTabPage {
public:
    CPseudoTranslatePage(COptPseudoTranslateTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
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
        m_prefix = AddAffix(row, "Prefix", &t->PrefixChoice, &t->PrefixText);
        m_suffix = AddAffix(row, "Suffix", &t->SuffixChoice, &t->SuffixText);
        AddCheck(Body(), "Overwrite &existing translations", &t->OverwriteTranslations);
    }
    void UpdateControls() override {
        // Index 1 is "Other", the one choice that uses typed text; for 0 (line number) and 2
        // (none) the edit is disabled and keeps its text.
        m_prefix->setEnabled(m_t->PrefixChoice == 1);
        m_suffix->setEnabled(m_t->SuffixChoice == 1);
    }

private:
    // The radios sit in their own holder from AddRadios, so choosing a prefix does not disturb the
    // suffix choice. The caller receives the edit, which UpdateControls enables from the choice.
    QLineEdit* AddAffix(QHBoxLayout* row, const char* title, int* choice, std::string* text) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        auto* l = new QVBoxLayout(g);
        row->addWidget(g);
        auto radios = AddRadios(l, {"&Line number", "&Other:", "&None"}, choice);
        QLineEdit* edit = AddEdit(l, "", text);
        for (QRadioButton* r : radios)
            connect(r, &QAbstractButton::clicked, this, [this] { OnOptionClicked(); });
        return edit;
    }
    COptPseudoTranslateTab* m_t;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
};

// The two combo boxes are outside the binding list: saving them happens in this class's
// UpdateData, but loading them happens in UpdateControls. After UpdateData(false) a caller must
// therefore also call UpdateControls, as the dialog does when it builds pages and when it applies
// defaults.
class CGlossaryExportPage : public COptTabPage {
public:
    CGlossaryExportPage(COptGlossaryExportTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        QGroupBox* fmt = AddGroup(Body(), "Format");
        auto radios =
            AddRadios(static_cast<QBoxLayout*>(fmt->layout()), {"&Quoralex", "&Custom"}, &t->GlossaryFormat);
        m_separators = AddGroup(Body(), "Separators");
        auto* sl = static_cast<QBoxLayout*>(m_separators->layout());
        // The position in this list is the value kept in DelimiterIndex, so comma is 1. Inserting
        // or moving an entry would change what stored settings mean; the same holds for the
        // qualifier list below.
        m_delimiter =
            AddCombo(sl, "&Field delimiter:",
                     {IDS_DELIMITER_TAB, IDS_DELIMITER_COMMA, IDS_DELIMITER_DOT, IDS_DELIMITER_LINE_FEED});
        m_qualifier = AddCombo(sl, "Te&xt qualifier:",
                               {IDS_DELIMITER_NONE, IDS_DELIMITER_DOUBLE_QUOTES_TEXT,
                                IDS_DELIMITER_SINGLE_QUOTES_TEXT, IDS_DELIMITER_PARENTHESES_TEXT});
        AddCheck(Body(), "Include &untranslated Items", &t->IncludeUntranslated);
        AddCheck(Body(), "Remove &ampersands", &t->RemoveAmpersands);
        AddCheck(Body(), "Remove acc&elerators", &t->RemoveAccelerators);
        m_fields = new QPushButton("&Specify fields...", this);
        Body()->addWidget(m_fields, 0, Qt::AlignLeft);
        // Read once, while the page is built, so the hook has to be set before the dialog is
        // opened for the button to be usable.
        m_fields->setEnabled(static_cast<bool>(GlossaryFieldsDialog()));
        for (QRadioButton* r : radios)
            connect(r, &QAbstractButton::clicked, this, [this] {
                // Saving first matters doubly here, because UpdateControls writes the stored
                // indices back into the combo boxes and would undo a pick that had not been saved.
                UpdateData(true);
                UpdateControls();
            });
        connect(m_fields, &QPushButton::clicked, this, [this] {
            // The called dialog works on the page object, so pending control values are put there
            // before it runs. The hook is tested again because calling an empty std::function
            // throws.
            UpdateData(true);
            if (GlossaryFieldsDialog()) GlossaryFieldsDialog()(*m_t, this);
        });
    }
    void UpdateData(bool save) override {
        COptTabPage::UpdateData(save);
        if (save) {
            m_t->DelimiterIndex = m_delimiter->currentIndex();
            m_t->QualifierIndex = m_qualifier->currentIndex();
        }
    }
    void UpdateControls() override {
        // Separators apply only to the custom format, index 1. With the other format the combo
        // boxes are disabled but still show their stored picks.
        const bool custom = m_t->GlossaryFormat == 1;
        m_separators->setEnabled(custom);
        m_delimiter->setCurrentIndex(m_t->DelimiterIndex);
        m_qualifier->setCurrentIndex(m_t->QualifierIndex);
    }

private:
    QComboBox* AddCombo(QBoxLayout* into, const char* label, std::initializer_list<UINT> ids) {
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(this);
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(combo);
        row->addWidget(caption);
        // Items are added in the order of the ids, which makes currentIndex() the position in the
        // caller's list.
        for (UINT id : ids)
            combo->addItem(Res(id).trimmed());
        row->addWidget(combo, 1);
        into->addLayout(row);
        return combo;
    }
    COptGlossaryExportTab* m_t;
    QGroupBox* m_separators;
    QComboBox* m_delimiter;
    QComboBox* m_qualifier;
    QPushButton* m_fields;
};

// The text fields use bindings, while languages and folder are written to the page object as soon
// as they are picked. Cancel still undoes them, since it reloads the page objects.
class CProjectPage : public COptTabPage {
public:
    CProjectPage(COptProjectTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        AddEdit(Body(), "&Project name:", &t->ProjectName);
        AddEdit(Body(), "&Vendor:", &t->Vendor);
        AddEdit(Body(), "V&ersion:", &t->Version);
        m_source = AddCombo("&Source language:");
        m_target = AddCombo("&Target language:");
        auto* folder = new QPushButton("Select &folder...", this);
        Body()->addWidget(folder, 0, Qt::AlignLeft);
        FillCombos();
        // activated fires only for a pick by the user, so clearing and refilling the lists in
        // FillCombos cannot overwrite the stored languages.
        connect(m_source, &QComboBox::activated, this,
                [this] { m_t->SourceLcid = m_source->currentData().toUInt(); });
        connect(m_target, &QComboBox::activated, this,
                [this] { m_t->TargetLcid = m_target->currentData().toUInt(); });
        connect(folder, &QPushButton::clicked, this, [this] {
            // No control on the page shows the folder; it lives only in the member. An empty one
            // becomes the program folder, and stays so if the chooser is cancelled.
            if (m_t->Folder.empty()) m_t->Folder = OptProgramFolder() + "/";
            const QString dir =
                QFileDialog::getExistingDirectory(this, Res(IDS_SELECT_PROJECT_FOLDER), Q(m_t->Folder));
            if (!dir.isEmpty()) m_t->Folder = dir.toStdString() + "/";
        });
    }
    void UpdateData(bool save) override {
        COptTabPage::UpdateData(save);
        // The languages may have been replaced by defaults, so the lists are refilled and the
        // selection is set again from the members.
        if (!save) FillCombos();
    }
    // Safe to repeat, as each list is cleared first. It needs an application context, which is
    // dereferenced without a check, and both combo boxes must already exist.
    void FillCombos() {
        for (auto [combo, lcid] :
             {std::pair{m_source, m_t->SourceLcid}, std::pair{m_target, m_t->TargetLcid}}) {
            combo->clear();
            int select = -1;
            const CLanguageList& languages = LanguagesOf(*AfxGetAppContext());
            for (std::size_t i = 0; i < languages.GetCount(); ++i) {
                const CLanguageRecord& r = languages.GetAt(i);
                combo->addItem(Q(r.DisplayName), QVariant::fromValue(static_cast<uint>(r.Lcid)));
            }
            // Sorting by name breaks the link between row and position in the language list. That
            // is why each item carries its LCID as data and the selection is looked up only after
            // the sort.
            combo->model()->sort(0);
            select = combo->findData(QVariant::fromValue(static_cast<uint>(lcid)));
            combo->setCurrentIndex(select); // a language not in the list leaves no selection
        }
    }
    QComboBox* Source() const { return m_source; }
    QComboBox* Target() const { return m_target; }

private:
    QComboBox* AddCombo(const char* label) {
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(this);
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(combo);
        row->addWidget(caption);
        row->addWidget(combo, 1);
        Body()->addLayout(row);
        return combo;
    }
    COptProjectTab* m_t;
    QComboBox* m_source;
    QComboBox* m_target;
};

// Each row holds a medium and a complex threshold as text, and both are normalised while the user
// types.
class CStatisticsPage : public COptTabPage {
public:
    CStatisticsPage(COptStatisticsTab* t, QWidget* parent) : COptTabPage(t, parent), m_t(t) {
        QGroupBox* g = AddGroup(Body(), "Resource Complexity");
        auto* l = static_cast<QBoxLayout*>(g->layout());
        auto* captions = new QHBoxLayout;
        captions->addStretch(1);
        captions->addWidget(new QLabel("Medium", this), 1);
        captions->addWidget(new QLabel("Complex", this), 1);
        l->addLayout(captions);
        for (auto [label, medium, complex] :
             {std::tuple{"Number of &dialog hotkeys:", &t->DialogMedium, &t->DialogComplex},
              std::tuple{"Number of &menu hotkeys:", &t->MenuMedium, &t->MenuComplex}}) {
            auto* row = new QHBoxLayout;
            auto* caption = new QLabel(QString::fromUtf8(label), this);
            row->addWidget(caption, 1);
            l->addLayout(row);
            for (std::string* member : {medium, complex}) {
                QLineEdit* e = AddEdit(row, "", member);
                // A caption can have only one buddy, so its shortcut goes to the medium edit, the
                // first in the row.
                if (member == medium) caption->setBuddy(e);
                // textEdited reports typing but not setText, so writing the normalised text back
                // does not trigger the handler again. Only the edited member is normalised, and if
                // its text comes out unchanged the edit is left alone and the cursor stays put.
                connect(e, &QLineEdit::textEdited, this, [this, member] {
                    UpdateData(true);
                    *member = COptStatisticsTab::Normalise(*member);
                    UpdateData(false);
                });
            }
        }
    }

private:
    COptStatisticsTab* m_t;
};

} // namespace

// The first matching cast wins, so a type derived from another one in the chain has to be tested
// before its base. An unlisted type gets the base page, with a title band and no controls. The tab
// must not be null, because painting reads its title id; the parent widget owns the result.
COptTabPage* CreateOptTabPage(COptTab* tab, QWidget* parent) {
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

COptionsWindow::COptionsWindow(COptionsStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setWindowTitle(Res(IDS_PAGE_OPTIONS));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(190);
    row->addWidget(m_tree);
    m_stack = new QStackedWidget(this);
    row->addWidget(m_stack, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton("&Defaults", QDialogButtonBox::ResetRole);
    ok->setDefault(true); // Enter in any page closes through OK, validation included
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsWindow::reject);
    // A button with the reset role triggers neither accepted nor rejected, so it needs a
    // connection of its own.
    connect(defaults, &QPushButton::clicked, this, &COptionsWindow::OnDefaults);

    // The chain of ancestors of the entry being added, indexed by level.
    std::vector<QTreeWidgetItem*> parents;
    for (const COptionsTreeEntry& e : m_store.Entries()) {
        // Cutting to Level entries leaves the direct parent at the back. For levels 0, 1, 2, 1 the
        // last entry finds three items, cuts them to one and hangs under the root. An entry may be
        // at most one level deeper than the one before it, otherwise resize pads the chain with
        // null parents.
        parents.resize(e.Level);
        auto* item = e.Level == 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, Res(e.LabelId));
        parents.push_back(item);
        // An entry without a page is just a branch of the tree; its item carries no page pointer.
        if (!e.Page) continue;
        COptTabPage* page = CreateOptTabPage(e.Page, m_stack);
        // Enter on a page closes the dialog through OK, also while one of the page's buttons has the
        // focus: a page button never becomes the default button.
        for (QPushButton* button : page->findChildren<QPushButton*>())
            button->setAutoDefault(false);
        // Values first, then enabled states, since UpdateControls also fills the combo boxes of
        // the glossary page.
        page->UpdateData(false);
        page->UpdateControls();
        m_stack->addWidget(page);
        m_pages.push_back(page);
        // The pointer is stored as void* made from a COptTabPage*, and must be cast back to
        // exactly that type when read.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
        // The first entry with a page is shown at the start. m_current is set by hand because the
        // tree's signal is connected only further down.
        if (!m_current) {
            m_current = page;
            m_stack->setCurrentWidget(page);
            m_tree->setCurrentItem(item);
        }
    }
    m_tree->collapseAll();
    if (m_tree->topLevelItemCount()) m_tree->topLevelItem(0)->setExpanded(true);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item can be null when the tree has none. Selecting a branch without a page
        // keeps the previous page on display, so m_current and the stack stay in step.
        if (!item) return;
        auto* page = static_cast<COptTabPage*>(item->data(0, Qt::UserRole).value<void*>());
        if (!page) return;
        m_current = page;
        m_stack->setCurrentWidget(page);
    });
    resize(720, 480);
}

COptionsWindow::~COptionsWindow() = default;

// Null when the object has no page in this dialog.
COptTabPage* COptionsWindow::PageOf(const COptTab* tab) const {
    for (COptTabPage* p : m_pages)
        if (p->Tab() == tab) return p;
    return nullptr;
}

// Selects the tree item and leaves the switch to the currentItemChanged handler, so tree, stack
// and m_current change together. An object without a page changes nothing.
void COptionsWindow::ShowPage(const COptTab* tab) {
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it) {
        auto* page = static_cast<COptTabPage*>((*it)->data(0, Qt::UserRole).value<void*>());
        if (page && page->Tab() == tab) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

// Pages are saved and checked in tree order. If the third refuses, the first three have already
// updated their members, but StoreAll is not reached; a later Cancel reverts those members.
void COptionsWindow::accept() {
    for (COptTabPage* page : m_pages) {
        page->UpdateData(true);
        if (!page->Tab()->Validate())
            return; // the page has said why; the dialog stays open and nothing is stored
    }
    m_store.StoreAll();
    QDialog::accept();
}

// The reload is needed because click handlers and folder choosers have already changed the page
// objects, which outlive this window. Escape and the window's close button arrive here too.
void COptionsWindow::reject() {
    m_store.LoadAll();
    QDialog::reject();
}

void COptionsWindow::OnDefaults() {
    CPrompts* prompts = AfxGetAppContext()->GetPrompts();
    // Without a prompt object the question cannot be asked, and the defaults are left unapplied,
    // just as after No.
    if (!prompts ||
        prompts->MessageBox(LoadResString(IDS_REVERT_TO_DEFAULTS), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Covers every page, not only the visible one. SetDefaults changes the members, and the two
    // calls after it bring the controls into line, replacing unsaved input.
    for (COptTabPage* page : m_pages) {
        page->Tab()->SetDefaults();
        page->UpdateData(false);
        page->UpdateControls();
    }
}

// The window and its pages are destroyed on return, while the settings stay in the store. The
// result is that of exec(): QDialog::Accepted after OK, QDialog::Rejected after Cancel.
int RunOptionsDialog(COptionsStore& store, QWidget* parent) {
    COptionsWindow window(store, parent);
    return window.exec();
}
