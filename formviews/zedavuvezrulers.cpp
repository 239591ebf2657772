// The layout view's side of the ruler bars and the Grid Settings command: pointer marks on mouse moves,
// the rulers' origins after scrolling, their repaint when the view loses the focus, and the dialog.
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "formmodel/viewob.h"
#include "formviews/gridsettingsdlg.h"
#include "formviews/hyperframe.h"
#include "formviews/layoutcommands.h"
#include "formviews/zedavuvez.h"

namespace {

constexpr int kPercent = 100;
constexpr int kMarkWidth = 1;

// Hands the view's mouse moves and focus loss to its rulers.
class CRulerFeed : public QObject {
public:
    explicit CRulerFeed(CZedavUvez& view) : QObject(&view), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_view.SetRulerMarks(CPoint(at.x(), at.y()));
        } else if (event->type() == QEvent::FocusOut && m_view.IsEditMode()) {
            m_view.InvalidateRulers();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CZedavUvez& m_view;
};

} // namespace

CRulerBar* CZedavUvez::GetRulerBar(BOOL horizontal) const {
    auto* frame = dynamic_cast<CHyperFrame*>(GetParentFrame());
    if (!frame) return nullptr;
    return horizontal ? frame->GetHorzRuler() : frame->GetVertRuler();
}

void CZedavUvez::ConnectLayoutFrame() {
    if (m_rulerFeed) return;
    m_rulerFeed = new CRulerFeed(*this);
    GetViewportWidget()->installEventFilter(m_rulerFeed);
    installEventFilter(m_rulerFeed);
    for (QScrollBar* bar : {GetHorizontalBar(), GetVerticalBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { UpdateRulerOrigins(); });
    OnCommand(layoutcmd::kGridSettings, [this] { OnGridSettings(); });
    OnUpdateCommand(layoutcmd::kGridSettings, [this](CCmdUI& ui) { ui.Enable(IsEditMode() != FALSE); });
}

void CZedavUvez::SetRulerMarks(CPoint point) {
    CMDIChildWnd* frame = GetParentFrame();
    if (!frame || frame->GetActiveView() != this) return;
    for (const auto& [bar, position] :
         {std::pair{GetRulerBar(TRUE), point.x}, std::pair{GetRulerBar(FALSE), point.y}})
        if (bar && bar->GetRulerCtrl()) bar->GetRulerCtrl()->SetPointerMark(position, kMarkWidth);
}

void CZedavUvez::UpdateRulerOrigins() {
    CPoint origin(0, 0);
    DPtoLP(origin);
    for (const auto& [bar, position] :
         {std::pair{GetRulerBar(TRUE), origin.x}, std::pair{GetRulerBar(FALSE), origin.y}}) {
        if (!bar) continue;
        bar->SetZoom(GetZoom());
        bar->SetOrigin(std::max(position, 0));
    }
}

void CZedavUvez::InvalidateRulers() {
    for (CRulerBar* bar : {GetRulerBar(TRUE), GetRulerBar(FALSE)})
        if (bar && bar->GetRulerCtrl()) bar->GetRulerCtrl()->Invalidate();
}

int CZedavUvez::RunGridSettings(CGridSetupDlg& dialog) {
    return dialog.DoModal();
}

void CZedavUvez::OnGridSettings() {
    if (!IsEditMode()) return;
    DWORD flags = GetFlags();
    DWORD gridSize = GetGridSize();
    CRect guides = GetGuides();
    CGridSetupDlg dialog(&flags, &gridSize, &guides, this);
    if (RunGridSettings(dialog) != IDOK) return;
    SetFlags(flags);
    SetGridSize(gridSize);
    SetGuides(guides);
    if (IsMapping()) {
        SetFormSize(GetViewObject()->ScrollWidth, GetViewObject()->ScrollHeight);
        KeepObjectsInside(GetObjects());
    }
    InvalidateAll();
    SetModified(TRUE);
}

void CZedavUvez::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    CHyperRunView::OnUpdate(sender, hint, hintObject);
    if (hint == 0 && IsEditMode()) InvalidateRulers();
}
