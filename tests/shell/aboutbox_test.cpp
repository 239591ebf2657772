/*
 * Tests four small shell pieces: the About box, the joining of checked list values, the menu
 * editor banner and the gradient progress bar. Dialogs are driven by clicking their real buttons,
 * and message boxes land in the test application's prompt list instead of on screen. The About box
 * reaches the outside through static hooks that all its instances share, so a test that replaces
 * one puts the saved hook back at its end. The last test renders widgets to image files and checks
 * a single pixel.
 */
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "host/checklist.h"
#include "shell/aboutbox.h"
#include "tests/support/fakes.h"

TEST(AboutBox, ControlsFontsAndLinks) {
    CTestApp ctx;
    CAboutDlg dlg;
    dlg.Create();
    EXPECT_EQ(dlg.windowTitle(), "About Tramvik ...");
    for (int id : {int(IDOK), 3006, 3019, 3047, 3988, 4022, 3829})
        EXPECT_NE(dlg.GetDlgItem(id), nullptr) << id;
    EXPECT_EQ(dlg.GetDlgItem(3988)->font().family(), "Arial");
    EXPECT_EQ(dlg.GetDlgItem(3988)->font().pointSize(), 16);
    EXPECT_TRUE(dlg.GetDlgItem(3988)->font().bold());
    EXPECT_EQ(dlg.GetDlgItem(4022)->font().pointSize(), 14);
    EXPECT_EQ(CAboutDlg::EmailLink(),
              QString("mailto:%1?subject=Tramvik 1.0:").arg(tramvik_build::kSupportEmail));

    std::vector<QString> opened;
    auto saved = CAboutDlg::linkOpener;
    // This opener accepts only links starting with "http", so the web link succeeds silently while
    // the mail link fails and its reason ends up in the prompt.
    CAboutDlg::linkOpener = [&](const QString& link, QString* reason) {
        opened.push_back(link);
        if (reason) *reason = "No association.";
        return link.startsWith("http");
    };
    static_cast<QPushButton*>(dlg.GetDlgItem(3019))->click();
    EXPECT_TRUE(ctx.fakePrompts.shown.empty());
    static_cast<QPushButton*>(dlg.GetDlgItem(3006))->click();
    ASSERT_EQ(ctx.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(ctx.fakePrompts.shown[0],
              "Unable to execute:\n\"" + CAboutDlg::EmailLink().toStdString() + "\"No association.");
    EXPECT_EQ(opened, (std::vector<QString>{CAboutDlg::WebLink(), CAboutDlg::EmailLink()}));
    CAboutDlg::linkOpener = saved;
}

TEST(AboutBox, CtrlOkStartsTheGameOnce) {
    CTestApp ctx;
    CAboutDlg dlg;
    dlg.Create();
    bool ctrl = true;
    auto saved = CAboutDlg::ctrlDown;
    CAboutDlg::ctrlDown = [&] { return ctrl; };
    auto* ok = static_cast<QPushButton*>(dlg.GetDlgItem(IDOK));
    // With Ctrl held, OK shows the greeting and leaves the dialog open; the second click must add
    // no second prompt.
    ok->click();
    ok->click();
    EXPECT_EQ(ctx.fakePrompts.shown,
              (std::vector<std::string>{"Hi there,\n\nPress OK to continue messing about."}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsGameStarted());

    // The button keeps half a dialog away from the pointer.
    dlg.setMinimumSize(0, 0);
    // Half of 600 by 400 is 300 by 200, so a pointer at (100, 50) puts the button at (400, 250).
    // From x = 250 the sum is 550, but a button 100 wide can start no further right than 500. At
    // (590, 390) there is no room beyond the pointer, so the offset is subtracted: (290, 190).
    dlg.resize(600, 400);
    ok->resize(100, 30);
    dlg.OnMouseMoveAt(QPoint(100, 50));
    EXPECT_EQ(ok->pos(), QPoint(400, 250));
    dlg.OnMouseMoveAt(QPoint(250, 50));
    EXPECT_EQ(ok->pos(), QPoint(500, 250)); // pushed back from the right edge
    dlg.OnMouseMoveAt(QPoint(590, 390));
    EXPECT_EQ(ok->pos(), QPoint(290, 190));

    // The hook captured this variable by reference, so changing it here releases the key for the
    // next click.
    ctrl = false;
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    CAboutDlg::ctrlDown = saved;
}

TEST(CheckList, CheckedValuesJoined) {
    QListWidget list;
    for (int v : {3, 12, 7}) {
        auto* item = new QListWidgetItem(QString::number(v), &list);
        item->setData(Qt::UserRole, v);
        item->setCheckState(Qt::Checked);
    }
    auto* plain = new QListWidgetItem("no data"); // items without data are skipped
    plain->setCheckState(Qt::Checked);
    // The list takes ownership here, and the rows become 3, no data, 12, 7.
    list.insertItem(1, plain);
    // The old text shows that the result replaces the string rather than being appended to it.
    std::string out = "old";
    GetCheckedList(list, out);
    EXPECT_EQ(out, " 3,12, 7");
    struct Case {
        std::vector<int> checked;
        std::string expected;
    };
    // The numbers are row indexes, not values. Row 0 alone gives " 3," with its comma, while row
    // 3, the last one, gives " 7" without.
    for (const Case& c : {Case{{0}, " 3,"}, Case{{3}, " 7"}, Case{{}, ""}}) {
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setCheckState(Qt::Unchecked);
        for (int i : c.checked)
            list.item(i)->setCheckState(Qt::Checked);
        GetCheckedList(list, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(MenuEditorBanner, SwallowsTheMeasureQuestion) {
    CMenuEditorBanner banner;
    banner.resize(300, 20);
    EXPECT_EQ(SendMessage(&banner, WM_MEASUREITEM, 0, 0), TRUE);
    EXPECT_EQ(banner.size(), QSize(300, 20));
}

#include <QDir>

#include "shell/gradientprogress.h"

TEST(ShellLook, ScreenshotsOfAboutBoxAndProgressBar) {
    QByteArray build = qgetenv("TRAMVIK_BUILD");
    QString dir = (build.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(build)) + "/screenshots";
    // Saving an image does not create missing folders.
    QDir().mkpath(dir);
    CAboutDlg dlg;
    dlg.Create();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(dir + "/shell_about.png"));

    QWidget panel;
    panel.resize(320, 90);
    panel.setStyleSheet("background: rgb(212,208,200)");
    auto* plain = new CGradientProgressCtrl(&panel);
    plain->setGeometry(10, 10, 300, 18);
    plain->SetRange32(0, 100);
    plain->SetPos(60);
    auto* text = new CGradientProgressCtrl(&panel, PBS_TEXT_PERCENT);
    text->setGeometry(10, 36, 300, 18);
    text->SetBarColors(RGB(0, 0, 128), RGB(166, 202, 240));
    text->SetRange32(0, 100);
    text->SetPos(60);
    auto* wave = new CGradientProgressCtrl(&panel);
    wave->setGeometry(10, 62, 300, 18);
    wave->SetColors({RGB(0, 0, 128), RGB(166, 202, 240), RGB(0, 0, 128)});
    wave->SetRange32(0, 100);
    wave->SetPos(100);
    wave->SetAnimationStep(1);
    // Calling the handler directly advances the animation without waiting for real timer ticks.
    for (int i = 0; i < 20; ++i)
        wave->OnTimer(12);
    panel.show();
    QApplication::processEvents();
    QImage shot = panel.grab().toImage();
    // The point lies 2 pixels inside the first bar's left edge and halfway down it, well within
    // the 60 percent that is filled.
    EXPECT_EQ(shot.pixelColor(12, 19), QColor(10, 36, 106)); // the default solid bar in the caption colour
    EXPECT_TRUE(shot.save(dir + "/shell_progress.png"));
}
