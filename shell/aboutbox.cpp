/*
 * Shows the product's details, opens its links and runs the game on the OK button. The constructor
 * lays out the controls from a template and ties the two link buttons to OpenLink; OnInitDialog
 * then sets what needs existing controls, namely fonts, logo and mouse tracking. Mouse moves reach
 * OnMouseMoveAt, which does nothing until OnOK has set m_gameStarted. Opening links and reading
 * the Ctrl key go through static function objects shared by all instances.
 */
#include "shell/aboutbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "resources/stringids.h"

// The reason is written only on failure, and `reason` may be null when the caller does not want
// it.
std::function<bool(const QString&, QString*)> CAboutDlg::linkOpener = [](const QString& link,
                                                                         QString* reason) {
    if (QDesktopServices::openUrl(QUrl(link))) return true;
    if (reason) *reason = QStringLiteral("No application is associated with this link.");
    return false;
};

std::function<bool()> CAboutDlg::ctrlDown = [] {
    return (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
};

namespace {

QPixmap Logo() {
    QPixmap pm(64, 64);
    pm.fill(QColor(10, 36, 106));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 28, QFont::Bold);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("T"));
    return pm;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD, parent) {
    using namespace tramvik_build;
    CDlgTemplate t;
    t.caption = QStringLiteral("About %1 ...").arg(kProductName);
    t.cx = 300;
    t.cy = 130;
    t.controls = {
        {IDC_LOGO, CtlKind::Picture, "", 10, 10, 40, 40, {}},
        {IDC_TAGLINE, CtlKind::Static, kTagline, 60, 10, 235, 16, {}},
        {IDC_VERSION,
         CtlKind::Static,
         QStringLiteral("%1 %2").arg(kProductName, kVersion),
         60,
         30,
         235,
         12,
         {}},
        {IDC_EMAIL, CtlKind::Button, kSupportEmail, 60, 50, 180, 14, {}},
        {IDC_WEB, CtlKind::Button, kWebSite, 60, 68, 180, 14, {}},
        {IDC_NOTICE, CtlKind::Static, kNotice, 10, 92, 285, 10, {}},
        {IDOK, CtlKind::DefButton, "OK", 245, 110, 50, 14, {}},
    };
    SetTemplate(t);
    setMouseTracking(true);
    OnCommand(IDC_EMAIL, [] { OpenLink(EmailLink()); });
    OnCommand(IDC_WEB, [] { OpenLink(WebLink()); });
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::EmailLink() {
    using namespace tramvik_build;
    // The three values are put in by a single arg call, so a percent sign inside one of them is
    // not taken for a placeholder. The subject ends up as "Tramvik 1.0:".
    return QStringLiteral("mailto:%1?subject=%2 %3:").arg(kSupportEmail, kProductName, kVersion);
}

QString CAboutDlg::WebLink() {
    return QString::fromUtf8(tramvik_build::kWebSite);
}

void CAboutDlg::OpenLink(const QString& link) {
    QString reason;
    // An empty linkOpener counts as a failure with no reason, so the message box still appears.
    if (linkOpener && linkOpener(link, &reason)) return;
    std::string text =
        LoadResString(IDS_UNABLE_TO_EXECUTE) + "\"" + link.toStdString() + "\"" + reason.toStdString();
    AfxMessageBox(text, MB_OK);
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_boldFont = QFont(QStringLiteral("Arial"), 16, QFont::Bold);
    m_normalFont = QFont(QStringLiteral("Arial"), 14);
    if (QWidget* w = GetDlgItem(IDC_TAGLINE)) w->setFont(m_boldFont);
    if (QWidget* w = GetDlgItem(IDC_VERSION)) w->setFont(m_normalFont);
    if (auto* logo = qobject_cast<QLabel*>(GetDlgItem(IDC_LOGO))) logo->setPixmap(Logo());
    // Qt sends moves without a pressed button only to widgets that track the mouse. The children
    // cover much of the dialog, so without this the game would stall whenever the pointer is over
    // one of them.
    for (QWidget* w : findChildren<QWidget*>())
        w->setMouseTracking(true);
    // Centred on its parent, or on the screen.
    QWidget* p = parentWidget();
    QRect area = p ? p->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    // The dialog's own centre is subtracted because move() takes the top left corner: centre 500
    // with a half width of 150 gives 350.
    if (area.isValid()) move(area.center() - rect().center());
    return true;
}

void CAboutDlg::OnOK() {
    bool ctrl = ctrlDown && ctrlDown();
    // The first Ctrl+OK starts the game and keeps the box open. Later ones do nothing, and OK
    // without Ctrl closes the box whether or not the game runs.
    if (ctrl && !m_gameStarted) {
        AfxMessageBox("Hi there,\n\nPress OK to continue messing about.", MB_OK | MB_ICONINFORMATION);
        m_gameStarted = 1;
        return;
    }
    if (ctrl) return;
    EndDialog(IDOK);
}

void CAboutDlg::OnMouseMoveAt(const QPoint& pos) {
    if (!m_gameStarted) return;
    QWidget* ok = GetDlgItem(IDOK);
    if (!ok) return;
    int W = width(), H = height();
    if (W <= 0 || H <= 0) return;
    // Half a dialog is added and the sum wrapped into 0..W-1. With W = 400, a pointer at 300 gives
    // 100. The second modulo handles negative remainders: a pointer at -250 gives -50, then 350.
    int x = ((pos.x() + W / 2) % W + W) % W;
    int y = ((pos.y() + H / 2) % H + H) % H;
    // Keeps the button inside the dialog: with W = 400 and a button 80 wide, 350 becomes 320.
    if (x + ok->width() > W) x = W - ok->width();
    if (y + ok->height() > H) y = H - ok->height();
    ok->move(x, y);
    ok->update();
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    // Dragged by any point of the client area, as if by its caption.
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
    CDialog::mousePressEvent(event);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMoveAt(mapFromGlobal(event->globalPosition().toPoint()));
    CDialog::mouseMoveEvent(event);
}
