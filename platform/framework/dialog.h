#pragma once
// Dialogs and form views built from dialog templates.
//
// A dialog template lists controls with positions in dialog units, as resource scripts give them. The
// controls are created at those places (no Qt layouts: the program's dialogs place and move their
// controls themselves); each carries its control id (GetDlgItem). Buttons send their id as a command to
// the dialog's (or form view's) command map; IDOK and IDCANCEL run OnOK and OnCancel.
#include <QDialog>
#include <QFont>
#include <QScrollArea>
#include <functional>
#include <vector>

#include "platform/framework/docview.h"
#include "platform/framework/geometry.h"

enum class CtlKind {
    Static,    // text label
    Button,    // push button
    DefButton, // default push button
    CheckBox,
    Radio,
    GroupBox,
    Edit,      // single-line edit
    MultiEdit, // multi-line edit
    ListBox,
    ComboBox, // editable
    DropList, // drop-down list
    Picture,  // static picture (a QLabel)
    Progress, // progress bar
    Custom,   // made by the control's factory
};

struct CDlgControl {
    int id = 0;
    CtlKind kind = CtlKind::Static;
    QString text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    // For CtlKind::Custom (or to replace the standard widget): makes the widget as a child of `parent`.
    // A made control whose template size is 0 by 0 keeps the geometry the factory gave it.
    std::function<QWidget*(QWidget* parent)> make;
};

struct CDlgTemplate {
    QString caption;
    int cx = 0, cy = 0; // dialog units
    QString fontFace = QStringLiteral("MS Sans Serif");
    int pointSize = 8;
    std::vector<CDlgControl> controls;
};

// Dialog base units of a font, and the conversion of dialog units to pixels (as MapDialogRect does).
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int du) const { return du * m_baseX / 4; }
    int Y(int du) const { return du * m_baseY / 8; }
    CRect MapDialogRect(const CRect& du) const {
        return CRect(X(du.left), Y(du.top), X(du.right), Y(du.bottom));
    }

private:
    int m_baseX = 6;
    int m_baseY = 13;
};

// Creates the template's controls in `parent` at their places; buttons send their id to `target`.
// Returns the pixel size of the template.
QSize CreateDialogControls(QWidget* parent, const CDlgTemplate& tmpl, CCmdTarget* target);

// Size-change types of OnSize.
enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

class CDialog : public CWndT<QDialog> {
    Q_OBJECT
public:
    explicit CDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CDialog() override;

    UINT GetTemplateId() const { return m_templateId; }
    // The controls to create when the dialog initialises (optional: a dialog may create its own).
    void SetTemplate(const CDlgTemplate& tmpl) { m_template = tmpl; }

    // Initialises (once) and runs the dialog modally; returns the EndDialog result.
    int DoModal();
    // Initialises (once) and shows the dialog without waiting.
    bool Create();
    bool IsInitialized() const { return m_initialized; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK();
    virtual void OnCancel();
    // Moves data between members and controls: `save` true reads the controls; false fills them.
    // Returns false when a value does not validate (it shows its own message).
    virtual bool DoDataExchange(bool save) {
        (void)save;
        return true;
    }
    bool UpdateData(bool save = true) { return DoDataExchange(save); }
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const { return ::GetDlgItem(this, id); }
    // Size changes of the client area (type SIZE_*), after Qt's own handling.
    virtual void OnSize(UINT type, int cx, int cy) { (void)type, (void)cx, (void)cy; }

protected:
    // Runs the template's control creation and OnInitDialog the first time.
    void InitOnce();
    void reject() override { OnCancel(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    UINT m_templateId;
    CDlgTemplate m_template;
    bool m_initialized = false;
};

// A view whose content is a form of controls at template places. When the view is larger than the
// form, the form grows with it (and OnSize lets a derived view move its controls); when it is smaller,
// scroll bars show and the form keeps its template size.
class CFormView : public CView {
    Q_OBJECT
public:
    explicit CFormView(UINT templateId, QWidget* parent = nullptr);
    ~CFormView() override;

    UINT GetTemplateId() const { return m_templateId; }
    // Creates the template's controls on the form; the template's size becomes the form size and
    // OnCreateForm runs.
    void SetFormTemplate(const CDlgTemplate& tmpl);
    QWidget* GetForm() const { return m_form; }
    QSize GetFormSize() const { return m_formSize; }
    // Sets the form size directly (for forms whose controls are made in code), then OnCreateForm.
    void SetFormSize(const QSize& size);
    QWidget* GetDlgItem(int id) const { return ::GetDlgItem(m_form, id); }
    // Resizes the parent frame so that the view shows exactly the form.
    void ResizeParentToFit();

    // The form exists with its template size (the window-creation step of a form view).
    virtual void OnCreateForm(int cx, int cy) { (void)cx, (void)cy; }
    // The view's size changed (type SIZE_*; cx, cy: the view's inner size).
    virtual void OnSize(UINT type, int cx, int cy) { (void)type, (void)cx, (void)cy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UINT m_templateId;
    QScrollArea* m_scroll;
    QWidget* m_form;
    QSize m_formSize;
};
