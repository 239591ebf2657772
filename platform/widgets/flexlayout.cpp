#include "platform/widgets/flexlayout.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include "platform/framework/qtgeometry.h"

int FlexShare(int change, float fraction) { return static_cast<int>(double(change) * double(fraction)); }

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

// ---- Resizable dialog ------------------------------------------------------------------------------------------

bool CNSFlexLayoutItem::Measure(QWidget* dialog, int initialWidth, int initialHeight) {
    QWidget* control = GetDlgItem(dialog, id_);
    if (!control) return false;
    rect_ = RectIn(control, dialog);
    h_->Attach(dialog, initialWidth);
    v_->Attach(dialog, initialHeight);
    return true;
}

CRect CNSFlexLayoutItem::Place(int dx, int dy) const {
    return CRect(rect_.left + FlexShare(dx, h_->First()), rect_.top + FlexShare(dy, v_->First()),
                 rect_.right + FlexShare(dx, h_->Second()), rect_.bottom + FlexShare(dy, v_->Second()));
}

bool CNSFlexLayout::Measure() {
    for (auto& item : items_)
        if (!item->Measure(owner_, initialWidth_, initialHeight_)) return false;
    measured_ = true;
    return true;
}

void CNSFlexLayout::Resize(int cx, int cy) {
    if (items_.empty()) return;
    if (!measured_ && !Measure()) return;
    int dx = std::max(0, cx - initialWidth_);
    int dy = std::max(0, cy - initialHeight_);
    // One batch: find every control first; a missing one drops the whole batch.
    std::vector<QWidget*> controls;
    for (auto& item : items_) {
        QWidget* c = GetDlgItem(owner_, item->GetId());
        if (!c) return;
        controls.push_back(c);
    }
    for (size_t i = 0; i < items_.size(); ++i) PlaceIn(controls[i], owner_, items_[i]->Place(dx, dy));
}

CNSFlexDialog::CNSFlexDialog(UINT templateId, QWidget* parent, DWORD userValue)
    : CDialog(templateId, parent), layout_(std::make_unique<CNSFlexLayout>(this)), userValue_(userValue) {
    OnCommand(ID_APPLY_NOW, [this] { OnApply(); });
}

CNSFlexDialog::~CNSFlexDialog() = default;

void CNSFlexDialog::AddControl(int id, const CNSFlexAnchorX& horizontal, const CNSFlexAnchorY& vertical) {
    layout_->AddItem(std::make_unique<CNSFlexLayoutItem>(id, horizontal, vertical));
}

bool CNSFlexDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    QSize window = frameGeometry().size();
    minWidth_ = window.width();
    minHeight_ = window.height();
    layout_->SetInitialSize(width(), height());
    // The client area may not become smaller than it opened (the window minimum, inside the frame).
    setMinimumSize(size());
    SetModified(false);
    return true;
}

void CNSFlexDialog::OnOK() {
    if (!UpdateData(true)) return;
    if (!Apply(userValue_)) return;
    EndDialog(IDOK);
}

void CNSFlexDialog::OnApply() {
    if (!UpdateData(true)) return;
    if (!Apply(userValue_)) return;
    SetModified(false);
}

void CNSFlexDialog::SetModified(bool modified) {
    modified_ = modified;
    if (QWidget* apply = GetDlgItem(ID_APPLY_NOW)) apply->setEnabled(modified);
}

void CNSFlexDialog::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) return;
    layout_->Resize(cx, cy);
}

// ---- Resizable form view -----------------------------------------------------------------------------------------

bool CFlexLayoutItem::Measure(QWidget* form) {
    QWidget* control = GetDlgItem(form, id_);
    if (!control) return false;
    rect_ = RectIn(control, form);
    h_->Attach(form, 0);
    v_->Attach(form, 0);
    return true;
}

CRect CFlexLayoutItem::Place(int dx, int dy) const {
    return CRect(rect_.left + FlexShare(dx, h_->First()), rect_.top + FlexShare(dy, v_->First()),
                 rect_.right + FlexShare(dx, h_->Second()), rect_.bottom + FlexShare(dy, v_->Second()));
}

bool CFlexLayout::Measure() {
    for (auto& item : items_)
        if (!item->Measure(form_)) return false;
    measured_ = true;
    return true;
}

void CFlexLayout::Resize(int cx, int cy) {
    if (items_.empty()) return;
    if (!measured_ && !Measure()) return;
    int dx = std::max(0, cx - initialWidth_);
    int dy = std::max(0, cy - initialHeight_);
    for (auto& item : items_) {
        QWidget* control = GetDlgItem(form_, item->GetId());
        if (!control) return; // the pass stops here
        CRect r = item->Place(dx, dy);
        PlaceIn(control, form_, r);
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
}

CFlexFormView::CFlexFormView(UINT templateId, QWidget* parent)
    : CFormView(templateId, parent), layout_(std::make_unique<CFlexLayout>(GetForm())) {}

CFlexFormView::~CFlexFormView() = default;

void CFlexFormView::AddControl(int id, const CFlexAnchorX& horizontal, const CFlexAnchorY& vertical) {
    layout_->AddItem(std::make_unique<CFlexLayoutItem>(id, horizontal, vertical));
}

void CFlexFormView::OnCreateForm(int cx, int cy) { layout_->SetInitialSize(cx, cy); }

void CFlexFormView::OnInitialUpdate() {
    if (firstUpdate_) {
        firstUpdate_ = false;
        ResizeParentToFit();
    }
    CFormView::OnInitialUpdate();
}

void CFlexFormView::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) return;
    layout_->Resize(cx, cy);
}
