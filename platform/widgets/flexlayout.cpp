#include "platform/widgets/flexlayout.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

#include "platform/framework/qtgeometry.h"

int FlexShare(int change, float fraction) {
    return static_cast<int>(double(change) * double(fraction));
}

namespace {

// The rectangle of `control` in the coordinates of `top` (its ancestor).
CRect RectIn(QWidget* control, QWidget* top) {
    QPoint origin = control->parentWidget() == top ? control->pos() : control->mapTo(top, QPoint(0, 0));
    return CRect(CPoint(origin.x(), origin.y()), CSize(control->width(), control->height()));
}

// Places `control` at `r`, given in the coordinates of `top`.
void PlaceIn(QWidget* control, QWidget* top, const CRect& r) {
    QPoint p(r.left, r.top);
    if (control->parentWidget() != top) p = control->parentWidget()->mapFrom(top, p);
    control->setGeometry(p.x(), p.y(), std::max(0, r.Width()), std::max(0, r.Height()));
}

} // namespace

// ---- The layout both use
// ---------------------------------------------------------------------------------------

bool CFlexLayoutItem::Measure(QWidget* owner, int attachWidth, int attachHeight) {
    QWidget* control = GetDlgItem(owner, m_id);
    if (!control) return false;
    m_rect = RectIn(control, owner);
    m_h->Attach(owner, attachWidth);
    m_v->Attach(owner, attachHeight);
    return true;
}

CRect CFlexLayoutItem::Place(int dx, int dy) const {
    return CRect(m_rect.left + FlexShare(dx, m_h->First()), m_rect.top + FlexShare(dy, m_v->First()),
                 m_rect.right + FlexShare(dx, m_h->Second()), m_rect.bottom + FlexShare(dy, m_v->Second()));
}

bool CFlexLayout::Measure() {
    const int attachWidth = m_rules.attachInitialSize ? m_initialWidth : 0;
    const int attachHeight = m_rules.attachInitialSize ? m_initialHeight : 0;
    for (auto& item : m_items)
        if (!item->Measure(m_owner, attachWidth, attachHeight)) return false;
    m_measured = true;
    return true;
}

std::vector<QWidget*> CFlexLayout::FindControls() const {
    std::vector<QWidget*> controls;
    for (auto& item : m_items) {
        QWidget* c = GetDlgItem(m_owner, item->GetId());
        if (!c) return m_rules.allOrNone ? std::vector<QWidget*>() : controls;
        controls.push_back(c);
    }
    return controls;
}

void CFlexLayout::Resize(int cx, int cy) {
    if (m_items.empty()) return;
    if (!m_measured && !Measure()) return;
    int dx = std::max(0, cx - m_initialWidth);
    int dy = std::max(0, cy - m_initialHeight);
    std::vector<QWidget*> controls = FindControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        CRect r = m_items[i]->Place(dx, dy);
        PlaceIn(controls[i], m_owner, r);
        if (m_rules.afterPlace) m_rules.afterPlace(controls[i], r);
    }
}

// ---- Resizable dialog
// ------------------------------------------------------------------------------------------

CNSFlexDialog::CNSFlexDialog(UINT templateId, QWidget* parent, DWORD userValue)
    : CDialog(templateId, parent), m_layout(std::make_unique<CFlexLayout>(this, CFlexRules{})),
      m_userValue(userValue) {
    OnCommand(ID_APPLY_NOW, [this] { OnApply(); });
}

CNSFlexDialog::~CNSFlexDialog() = default;

void CNSFlexDialog::AddControl(int id, const CNSFlexAnchorX& horizontal, const CNSFlexAnchorY& vertical) {
    m_layout->AddItem(std::make_unique<CFlexLayoutItem>(id, horizontal, vertical));
}

bool CNSFlexDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    QSize window = frameGeometry().size();
    m_minWidth = window.width();
    m_minHeight = window.height();
    m_layout->SetInitialSize(width(), height());
    // The client area may not become smaller than it opened (the window minimum, inside the frame).
    setMinimumSize(size());
    SetModified(false);
    return true;
}

void CNSFlexDialog::OnOK() {
    if (!UpdateData(true)) return;
    if (!Apply(m_userValue)) return;
    EndDialog(IDOK);
}

void CNSFlexDialog::OnApply() {
    if (!UpdateData(true)) return;
    if (!Apply(m_userValue)) return;
    SetModified(false);
}

void CNSFlexDialog::SetModified(bool modified) {
    m_modified = modified;
    if (QWidget* apply = GetDlgItem(ID_APPLY_NOW)) apply->setEnabled(modified);
}

void CNSFlexDialog::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) return;
    m_layout->Resize(cx, cy);
}

// ---- Resizable form view
// -----------------------------------------------------------------------------------------

namespace {

// Plain inner windows of a moved control fill it inside a one-pixel border (header controls keep their
// size; Qt widgets that lay out their own children are left to do so); then the control repaints.
void FillInnerWindows(QWidget* control, const CRect& r) {
    bool ownLayout = control->layout() || qobject_cast<QAbstractScrollArea*>(control);
    if (!ownLayout) {
        for (QObject* o : control->children()) {
            auto* inner = qobject_cast<QWidget*>(o);
            if (!inner || inner->isWindow() || qobject_cast<QHeaderView*>(inner)) continue;
            inner->setGeometry(0, 0, std::max(0, r.Width() - 2), std::max(0, r.Height() - 2));
            inner->update();
        }
    }
    control->update();
}

// The form views move their controls one by one: a control that is gone stops the pass there.
CFlexRules FormViewRules() {
    CFlexRules rules;
    rules.allOrNone = false;
    rules.attachInitialSize = false;
    rules.afterPlace = FillInnerWindows;
    return rules;
}

} // namespace

CFlexFormView::CFlexFormView(UINT templateId, QWidget* parent)
    : CFormView(templateId, parent), m_layout(std::make_unique<CFlexLayout>(GetForm(), FormViewRules())) {}

CFlexFormView::~CFlexFormView() = default;

void CFlexFormView::AddControl(int id, const CFlexAnchorX& horizontal, const CFlexAnchorY& vertical) {
    m_layout->AddItem(std::make_unique<CFlexLayoutItem>(id, horizontal, vertical));
}

void CFlexFormView::OnCreateForm(int cx, int cy) {
    m_layout->SetInitialSize(cx, cy);
}

void CFlexFormView::OnInitialUpdate() {
    if (m_firstUpdate) {
        m_firstUpdate = false;
        ResizeParentToFit();
        // The controls are registered after this call, and a frame that keeps its size (maximised, or
        // a pane of a split frame) sends no resize later: they are laid out for the view's present size
        // once the events waiting now are handled.
        QTimer::singleShot(0, this, [this] {
            QResizeEvent present(size(), size());
            QCoreApplication::sendEvent(this, &present);
        });
    }
    CFormView::OnInitialUpdate();
}

void CFlexFormView::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) return;
    m_layout->Resize(cx, cy);
}
