#pragma once
// The About box: product logo, tagline and version, and buttons that open the maker's support e-mail
// and web site. The box can be dragged by any point of its client area, and hides a small game on its
// OK button (Ctrl+OK starts it; the button then keeps half a dialog away from the pointer).
#include <QFont>
#include <functional>

#include "platform/framework/dialog.h"

class QPushButton;

// Settings of the build shown by the About box.
namespace tramvik_build {
inline constexpr const char* kProductName = "Tramvik";
inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kSupportEmail = "support@ostrel.example";
inline constexpr const char* kWebSite = "https://www.ostrel.example/tramvik";
inline constexpr const char* kTagline = "Localization of Windows software";
inline constexpr const char* kNotice = "Copyright (C) Ostrel. All rights reserved.";
} // namespace tramvik_build

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 3085,
        IDC_EMAIL = 3006,
        IDC_WEB = 3019,
        IDC_LOGO = 3047,
        IDC_TAGLINE = 3988,
        IDC_VERSION = 4022,
        IDC_NOTICE = 3829,
    };
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    // The pointer moved to `pos` (client coordinates): while the game runs the OK button moves away.
    void OnMouseMoveAt(const QPoint& pos);
    bool IsGameStarted() const { return m_gameStarted != 0; }

    // The "mailto:" link of the support button and the web link.
    static QString EmailLink();
    static QString WebLink();
    // Asks the desktop to open a link; a failure shows "Unable to execute:" with the link and the reason.
    static void OpenLink(const QString& link);
    // How links are opened (tests replace it): returns false with a reason when the link cannot open.
    static std::function<bool(const QString& link, QString* reason)> linkOpener;
    // Whether Ctrl is held (tests replace it).
    static std::function<bool()> ctrlDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_gameStarted = 0;
    QFont m_boldFont;
    QFont m_normalFont;
};
