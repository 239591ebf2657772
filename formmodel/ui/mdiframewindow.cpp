/*
 * Translates window style bits into the flags and size limits of a QMdiSubWindow, and back. The
 * box and help styles are read from the Qt flags themselves, while the sizing border has no flag
 * here and is remembered in m_fixedSize, which also decides how SetClientSize applies a size. The
 * window is held weakly: once it is destroyed, changes do nothing and queries answer 0 or FALSE.
 */
#include "formmodel/ui/mdiframewindow.h"

#include <QWidget>

namespace {
constexpr int kLargestSize = QWIDGETSIZE_MAX;
} // namespace

BOOL CMdiFrameWindow::IsMaximized() const {
    return m_window && m_window->isMaximized();
}

DWORD CMdiFrameWindow::GetStyle() const {
    if (!m_window) return 0;
    const Qt::WindowFlags flags = m_window->windowFlags();
    DWORD style = 0;
    if (flags & Qt::WindowMinimizeButtonHint) style |= WS_MINIMIZEBOX;
    if (flags & Qt::WindowMaximizeButtonHint) style |= WS_MAXIMIZEBOX;
    if (!m_fixedSize) style |= WS_THICKFRAME;
    if (m_window->isMaximized()) style |= WS_MAXIMIZE;
    return style;
}

void CMdiFrameWindow::ModifyStyle(DWORD remove, DWORD add) {
    if (!m_window) return;
    Qt::WindowFlags flags = m_window->windowFlags();
    // Removal runs before addition, so a bit given in both masks ends up set.
    const auto apply = [&](DWORD bit, Qt::WindowType hint) {
        if (remove & bit) flags &= ~hint;
        if (add & bit) flags |= hint;
    };
    apply(WS_MINIMIZEBOX, Qt::WindowMinimizeButtonHint);
    apply(WS_MAXIMIZEBOX, Qt::WindowMaximizeButtonHint);
    // Qt honours single title bar button hints reliably only together with CustomizeWindowHint.
    if ((remove | add) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) flags |= Qt::CustomizeWindowHint;
    m_window->setWindowFlags(flags);
    if (remove & WS_THICKFRAME) SetResizable(false);
    if (add & WS_THICKFRAME) SetResizable(true);
}

DWORD CMdiFrameWindow::GetExStyle() const {
    return m_window && (m_window->windowFlags() & Qt::WindowContextHelpButtonHint) ? WS_EX_CONTEXTHELP : 0;
}

void CMdiFrameWindow::ModifyExStyle(DWORD remove, DWORD add) {
    if (!m_window) return;
    Qt::WindowFlags flags = m_window->windowFlags();
    if (remove & WS_EX_CONTEXTHELP) flags &= ~Qt::WindowContextHelpButtonHint;
    if (add & WS_EX_CONTEXTHELP) flags |= Qt::WindowContextHelpButtonHint | Qt::CustomizeWindowHint;
    m_window->setWindowFlags(flags);
}

// The caller must have checked m_window. Fixing pins minimum and maximum to the present outer
// size; lifting it has to reset both limits, as Qt has no call that undoes setFixedSize.
void CMdiFrameWindow::SetResizable(bool resizable) {
    m_fixedSize = !resizable;
    if (resizable) {
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(kLargestSize, kLargestSize);
    } else {
        m_window->setFixedSize(m_window->size());
    }
}

void CMdiFrameWindow::SetClientSize(int width, int height, UINT positionFlags) {
    if (!m_window || (positionFlags & SWP_NOSIZE)) return;
    // A 410 x 330 window with 400 x 300 contents has a 10 x 30 frame, so a client size of 200 x
    // 100 makes it 210 x 130.
    const QSize frame = m_window->size() - m_window->contentsRect().size();
    const QSize outer = QSize(width, height) + frame;
    // A plain resize would be held at the old size by the pinned limits, so these move along with
    // it.
    if (m_fixedSize)
        m_window->setFixedSize(outer);
    else
        m_window->resize(outer);
}

BOOL CMdiFrameWindow::SetDocumentTitle(const std::string& title) {
    if (!m_window) return FALSE;
    m_window->setWindowTitle(QString::fromStdString(title));
    return TRUE;
}
