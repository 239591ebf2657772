#pragma once
// The windows of the Options dialog: the dialog with its page tree, and one page window per settings
// page. A page window only moves values between its page object's members and its controls
// (UpdateData) and enables controls from the members (UpdateControls); the page object keeps the
// values whether or not a window exists. The windows are made each time the dialog is shown.
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/optionsstore.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QBoxLayout;
class QGroupBox;
class QPushButton;

// The base of every page window: the header band with the page title, and the data exchange of the
// controls bound to members.
class COptTabPage : public QWidget {
    Q_OBJECT
public:
    COptTabPage(COptTab* tab, QWidget* parent);
    ~COptTabPage() override;

    COptTab* Tab() const { return m_tab; }
    // save: controls -> members; else members -> controls.
    virtual void UpdateData(bool save);
    // Enables and disables controls from the members; the base does nothing.
    virtual void UpdateControls() {}
    // Takes the controls into the members, then updates the controls.
    void OnOptionClicked();

    // The control bound to a member, for the tests and the handlers (null when none).
    QAbstractButton* Button(const int* member, int index = 0) const;
    QLineEdit* Edit(const std::string* member) const;

protected:
    void paintEvent(QPaintEvent* event) override;

    // Builders used by the page constructors; each binds a control to a member.
    QAbstractButton* AddCheck(QBoxLayout* into, const char* text, int* member);
    std::vector<QRadioButton*> AddRadios(QBoxLayout* into, std::initializer_list<const char*> texts,
                                         int* member);
    QLineEdit* AddEdit(QBoxLayout* into, const char* label, std::string* member);
    QGroupBox* AddGroup(QBoxLayout* into, const char* title, bool horizontal = false);
    QBoxLayout* Body() const { return m_body; }

private:
    struct Binding;
    COptTab* m_tab;
    QBoxLayout* m_body;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    QImage m_header; // the header band, made at the first display
};

// The "Glossary Fields" dialog run by the glossary export page's "Specify fields..." button: set by
// the glossary layer; it edits copies of the page's two field lists and replaces them on OK. The
// button is disabled while none is set.
std::function<void(COptGlossaryExportTab&, QWidget*)>& GlossaryFieldsDialog();

// Builds the window of a page object.
COptTabPage* CreateOptTabPage(COptTab* tab, QWidget* parent);

// The Options dialog window over a settings store.
class COptionsWindow : public QDialog {
    Q_OBJECT
public:
    COptionsWindow(COptionsStore& store, QWidget* parent = nullptr);
    ~COptionsWindow() override;

    // The page shown now, and showing the page of an object.
    COptTabPage* CurrentPage() const { return m_current; }
    COptTabPage* PageOf(const COptTab* tab) const;
    void ShowPage(const COptTab* tab);
    QTreeWidget* Tree() const { return m_tree; }

    // OK: every page takes its controls and validates; the first refusal keeps the dialog open and
    // stores nothing; else every page is stored and the dialog closes.
    void accept() override;
    // Cancel: every page reloads its stored values; then the dialog closes.
    void reject() override;
    // Defaults: after the user's Yes every page takes its defaults (stored only on OK).
    void OnDefaults();

private:
    COptionsStore& m_store;
    QTreeWidget* m_tree;
    QStackedWidget* m_stack;
    std::vector<COptTabPage*> m_pages;
    COptTabPage* m_current = nullptr;
};

// Shows the Options dialog modally.
int RunOptionsDialog(COptionsStore& store, QWidget* parent);
