/*
 * Connects a form's window to its views, its frame object and the program's help. Views get the
 * frame object through RegisterView and must lose it again in the destructor, because the frame
 * owns it. The first show places the sub-window and connects its activation signal, which leads to
 * ActivateFrame. F1 turns the mouse position into a help id and passes it to one handler shared by
 * all frames.
 */
#include "formmodel/ui/hyperrunframe.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "formmodel/formsettings.h"
#include "formmodel/ui/hyperrunview.h"

namespace {

constexpr int kBodyHit = 8;

CHyperRunFrame::HelpHandler& Help() {
    // Created at the first call, so the shell can install its handler before a frame exists.
    static CHyperRunFrame::HelpHandler handler;
    return handler;
}

} // namespace

CHyperRunFrame::CHyperRunFrame(QWidget* parent)
    : CMDIChildWnd(parent), m_frameObject(std::make_unique<CHyperFrameOb>()) {}

CHyperRunFrame::~CHyperRunFrame() {
    auto& frames = GetFormSettings()->OpenFrames;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    for (CHyperRunView* view : m_extraViews)
        if (view) view->SetFrameObject(nullptr);
    if (m_pPrimaryView) m_pPrimaryView->SetFrameObject(nullptr);
}

void CHyperRunFrame::SetHelpHandler(HelpHandler handler) {
    Help() = std::move(handler);
}

void CHyperRunFrame::RegisterView(CHyperRunView* view) {
    if (!view) return;
    if (!m_pPrimaryView)
        m_pPrimaryView = view;
    else
        m_extraViews.push_back(view);
    view->SetFrameObject(m_frameObject.get());
    m_frameObject->SetView(view);
}

CRect CHyperRunFrame::GetInnerClientRect() const {
    return CRect(0, 0, width(), height());
}

void CHyperRunFrame::PlaceNewFrame() {
    if (QMdiSubWindow* window = GetSubWindow()) window->move(0, 0);
}

void CHyperRunFrame::ActivateFrame(bool) {}

void CHyperRunFrame::OnSubWindowActivated() {
    const bool first = m_bFirstActivation;
    // Cleared before the call, so IsFirstActivation is already FALSE inside ActivateFrame; the
    // parameter carries the old value.
    m_bFirstActivation = FALSE;
    ActivateFrame(first);
}

void CHyperRunFrame::showEvent(QShowEvent* event) {
    CMDIChildWnd::showEvent(event);
    QMdiSubWindow* window = GetSubWindow();
    // Connecting once matters: a second connection at a later show would call ActivateFrame twice
    // per activation.
    if (m_activationHooked || !window) return;
    m_activationHooked = true;
    PlaceNewFrame();
    connect(window, &QMdiSubWindow::aboutToActivate, this, [this] { OnSubWindowActivated(); });
    // A window that is already active sent its signal before the connection existed, so this
    // activation is reported directly.
    if (window->mdiArea() && window->mdiArea()->activeSubWindow() == window) OnSubWindowActivated();
}

DWORD CHyperRunFrame::OnHelpInfo(QPoint screenPoint) {
    DWORD contextId = 0;
    auto* view = dynamic_cast<CHyperRunView*>(GetActiveView());
    if (view) {
        const QPoint local = view->GetViewportWidget()->mapFromGlobal(screenPoint);
        CPoint point(local.x(), local.y());
        // HitTest expects logical coordinates, hence the two conversions from screen to viewport
        // to form.
        view->DPtoLP(point, nullptr);
        bool hit = false;
        for (CHyperOb* object : view->GetObjects()) {
            if (object->HitTest(point.x, point.y) == kBodyHit) {
                contextId = DWORD(object->HelpContextID);
                hit = true;
                break;
            }
        }
        if (!hit && view->GetViewObject()) contextId = DWORD(view->GetViewObject()->HelpContextID);
    }
    if (Help()) Help()(contextId);
    return contextId;
}

void CHyperRunFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelpInfo(QCursor::pos());
        return;
    }
    CMDIChildWnd::keyPressEvent(event);
}
