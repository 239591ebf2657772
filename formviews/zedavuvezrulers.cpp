// The layout view's side of the ruler bars and the Grid Settings command: pointer marks on mouse moves
// and the rulers' origins after every scroll position change, both through the view's ruler link.
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "formmodel/viewob.h"
#include "formviews/gridsettingsdlg.h"
#include "formviews/layoutcommands.h"
#include "formviews/zedavuvez.h"

namespace {

// Hands the view's mouse moves to its rulers (focus loss and updates reach them through the ruler link).
class CRulerFeed : public QObject {
public:
    explicit CRulerFeed(CZedavUvez& view) : QObject(&view), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_view.SetRulerMarks(CPoint(at.x(), at.y()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CZedavUvez& m_view;
};

} // namespace

void CZedavUvez::ConnectLayoutFrame() {
    if (m_rulerFeed) return;
    m_rulerFeed = new CRulerFeed(*this);
    GetViewportWidget()->installEventFilter(m_rulerFeed);
    for (QScrollBar* bar : {GetHorizontalBar(), GetVerticalBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { UpdateRulerOrigins(); });
    OnCommand(layoutcmd::kGridSettings, [this] { OnGridSettings(); });
    OnUpdateCommand(layoutcmd::kGridSettings, [this](CCmdUI& ui) { ui.Enable(IsEditMode() != FALSE); });
}

void CZedavUvez::SetRulerMarks(CPoint point) {
    CMDIChildWnd* frame = GetParentFrame();
    if (!frame || frame->GetActiveView() != this || !GetRulerLink()) return;
    GetRulerLink()->SetPointerMark(point);
}

void CZedavUvez::UpdateRulerOrigins() {
    if (!GetRulerLink()) return;
    CPoint origin(0, 0);
    DPtoLP(origin);
    GetRulerLink()->SetRulerOrigin(true, origin.x);
    GetRulerLink()->SetRulerOrigin(false, origin.y);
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
