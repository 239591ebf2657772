/*
 * Builds live widgets from dialog templates and runs the two window kinds that use them, dialogs
 * and scrolling form views. Both go through CreateDialogControls, which scales template units by
 * the font, makes the widgets, tags them with control ids and wires push buttons to a command
 * target. A dialog puts this off until its first DoModal or Create, so its template must be set
 * before then, while a form view builds as soon as it is given a template. Clicks come back
 * through OnCmdMsg, which is how OK and Cancel reach OnOK and OnCancel.
 */
#include "platform/framework/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

// The horizontal unit is the average letter width, rounded: 52 letters measuring 338 pixels give
// 338 / 26 = 13, then (13 + 1) / 2 = 7. The lower bound of 1 keeps a font without usable metrics
// from collapsing every control to nothing.
CDialogUnits::CDialogUnits(const QFont& font) {
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = std::max(1, (width / 26 + 1) / 2);
    m_baseY = std::max(1, fm.height());
}

QSize CreateDialogControls(QWidget* parent, const CDlgTemplate& tmpl, CCmdTarget* target) {
    QFont font(tmpl.fontFace, tmpl.pointSize);
    parent->setFont(font);
    CDialogUnits du(font);
    for (const CDlgControl& c : tmpl.controls) {
        QWidget* w = nullptr;
        // A factory wins over the kind, so any standard control can be replaced by a made one.
        if (c.make) {
            w = c.make(parent);
        } else {
            switch (c.kind) {
            case CtlKind::Static:
                w = new QLabel(c.text, parent);
                break;
            case CtlKind::Picture:
                w = new QLabel(parent);
                break;
            case CtlKind::Button:
            case CtlKind::DefButton: {
                auto* b = new QPushButton(c.text, parent);
                // Inside a QDialog push buttons are auto-default unless told otherwise, and a
                // focused one would then take the Enter key from the DefButton.
                b->setAutoDefault(false);
                if (c.kind == CtlKind::DefButton) b->setDefault(true);
                if (target) {
                    int id = c.id;
                    // The button is the connection's context, so the connection ends with it; the
                    // target must live as long as the button can be clicked. The command is sent
                    // directly, without asking an update handler first.
                    QObject::connect(b, &QPushButton::clicked, b,
                                     [target, id] { target->OnCmdMsg(UINT(id), CmdCode::Command, nullptr); });
                }
                w = b;
                break;
            }
            case CtlKind::CheckBox:
                w = new QCheckBox(c.text, parent);
                break;
            case CtlKind::Radio:
                w = new QRadioButton(c.text, parent);
                break;
            case CtlKind::GroupBox:
                w = new QGroupBox(c.text, parent);
                break;
            case CtlKind::Edit:
                w = new QLineEdit(c.text, parent);
                break;
            case CtlKind::MultiEdit:
                w = new QPlainTextEdit(c.text, parent);
                break;
            case CtlKind::ListBox:
                w = new QListWidget(parent);
                break;
            case CtlKind::ComboBox: {
                auto* cb = new QComboBox(parent);
                cb->setEditable(true);
                w = cb;
                break;
            }
            case CtlKind::DropList:
                w = new QComboBox(parent);
                break;
            case CtlKind::Progress:
                w = new QProgressBar(parent);
                break;
            case CtlKind::Custom:
                break;
            }
        }
        // Reached for a Custom control without a factory, or when a factory returns null; the
        // entry is skipped.
        if (!w) continue;
        // A factory may ignore the parent it was given, but GetDlgItem only finds descendants of
        // the parent.
        if (w->parentWidget() != parent) w->setParent(parent);
        SetDlgCtrlID(w, c.id);
        if (c.make && c.cx == 0 && c.cy == 0) { // a made control without a size keeps its own geometry
            w->show();
            continue;
        }
        // Both corners are converted, not the size, so neighbours that share an edge in units
        // share it in pixels. With a base of 6, x = 5 and cx = 5 give left 7 and right 15, a width
        // of 8, where converting cx alone would give 7.
        CRect r = du.MapDialogRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy));
        // Combo boxes are given with the height of their dropped list; the closed box keeps its own.
        int h = (c.kind == CtlKind::ComboBox || c.kind == CtlKind::DropList) ? w->sizeHint().height()
                                                                             : r.Height();
        w->setGeometry(r.left, r.top, r.Width(), h);
        // Needed when the parent is already visible, since Qt keeps children added later hidden
        // until they are shown.
        w->show();
    }
    return QSize(du.X(tmpl.cx), du.Y(tmpl.cy));
}

// ---- CDialog
// ---------------------------------------------------------------------------------------------------

CDialog::CDialog(UINT templateId, QWidget* parent) : CWndT<QDialog>(parent), m_templateId(templateId) {
    OnCommand(IDOK, [this] { OnOK(); });
    OnCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog() = default;

void CDialog::InitOnce() {
    if (m_initialized) return;
    // Set before the work, so a call that comes back in from OnInitDialog returns at once.
    m_initialized = true;
    // A template with neither controls nor a width counts as not set, and the dialog makes its own
    // controls.
    if (!m_template.controls.empty() || m_template.cx > 0) {
        QSize size = CreateDialogControls(this, m_template, this);
        if (!m_template.caption.isEmpty()) setWindowTitle(m_template.caption);
        if (size.isValid() && !size.isEmpty()) resize(size);
    }
    // Runs last, so it can already find and fill the controls by id.
    OnInitDialog();
}

// Widgets survive between runs: a second call shows the same controls with the values they were
// left with.
int CDialog::DoModal() {
    InitOnce();
    return exec();
}

bool CDialog::Create() {
    InitOnce();
    show();
    return true;
}

void CDialog::OnOK() {
    // A value that does not validate keeps the dialog open.
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

// Escape and the close box arrive here too, through reject. EndDialog therefore has to use done:
// calling reject would lead straight back to this method.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    done(result);
}

void CDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Minimised is tested first because a window can carry both states at once, as when a
    // maximised window is minimised.
    OnSize(isMinimized()   ? SIZE_MINIMIZED
           : isMaximized() ? SIZE_MAXIMIZED
                           : SIZE_RESTORED,
           event->size().width(), event->size().height());
}

// ---- CFormView
// -------------------------------------------------------------------------------------------------

CFormView::CFormView(UINT templateId, QWidget* parent)
    : CView(parent), m_templateId(templateId), m_scroll(new QScrollArea(this)), m_form(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area must not size the form itself; resizeEvent does that.
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_form);
}

CFormView::~CFormView() = default;

void CFormView::SetFormTemplate(const CDlgTemplate& tmpl) {
    // Clicks enter the route at this view, so they can also be handled by its document or the
    // document's template.
    QSize size = CreateDialogControls(m_form, tmpl, this);
    SetFormSize(size);
}

void CFormView::SetFormSize(const QSize& size) {
    m_formSize = size;
    // Takes the larger value per direction: a 400 by 300 form in a 640 by 200 viewport becomes 640
    // by 300. OnCreateForm still gets the plain 400 by 300.
    m_form->resize(size.expandedTo(m_scroll->viewport()->size()));
    OnCreateForm(size.width(), size.height());
}

void CFormView::ResizeParentToFit() {
    CMDIChildWnd* frame = GetParentFrame();
    if (!frame || m_formSize.isEmpty()) return;
    // Brings the view's size up to date; a pending layout would make the difference below wrong.
    if (frame->layout()) frame->layout()->activate();
    // The difference is applied to the outermost window, so borders and title bar are kept: a 380
    // by 320 view of a 400 by 300 form changes it by +20 and -20.
    QSize delta = m_formSize - size();
    QWidget* outer = frame->GetSubWindow() ? static_cast<QWidget*>(frame->GetSubWindow()) : frame;
    // A maximised or minimised frame keeps the size its state gives it.
    if (outer->isMaximized() || outer->isMinimized()) return;
    outer->resize(outer->size() + delta);
}

void CFormView::resizeEvent(QResizeEvent* event) {
    CView::resizeEvent(event);
    // The scroll area lays out first; the form takes the larger of the shown area and its own size.
    QSize inner = event->size();
    // A bar takes room from the other direction. For a 400 by 300 form in a 500 by 200 view only
    // the vertical bar is needed; if it is 15 wide, inner becomes 485 by 200 and the form 485 by
    // 300.
    bool hbar = inner.width() < m_formSize.width();
    bool vbar = inner.height() < m_formSize.height();
    if (hbar) inner.rheight() -= m_scroll->horizontalScrollBar()->sizeHint().height();
    if (vbar) inner.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
    m_form->resize(inner.expandedTo(m_formSize));
    UINT type = window()->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    OnSize(type, inner.width(), inner.height());
}
