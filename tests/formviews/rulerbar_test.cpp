// The ruler bar and its control as widgets: the bars' fixed thickness, the origin from the
// view's scroll position and zoom, the pointer mark kept or removed, and the units menu posting its
// choice to the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "formviews/rulerbar.h"

namespace {

TEST(RulerBar, ControlPlacementOriginAndMark) {
    CRulerBar horz;
    ASSERT_TRUE(horz.Create(nullptr, 7, TRUE)); // units from a damaged profile
    horz.resize(300, 40);
    horz.show();
    CRulerCtrl* ctrl = horz.GetRulerCtrl();
    EXPECT_EQ(horz.height(), 19);
    EXPECT_EQ(ctrl->geometry(), QRect(0, 0, 300, 19));
    EXPECT_EQ(ctrl->GetUnits(), 100u);
    EXPECT_EQ(ctrl->GetStripRect(), CRect(18, 5, 298, 17));
    horz.SetZoom(200);
    horz.SetOrigin(75);
    EXPECT_EQ(ctrl->GetOrigin(), 150u) << "zoom x position / 100";

    ctrl->SetPointerMark(10, 1);
    EXPECT_TRUE(ctrl->IsMarkShown());
    EXPECT_EQ(ctrl->GetMarkRect(), CRect(28, 5, 29, 17));
    ctrl->SetPointerMark(290, 1); // beyond the control: the mark goes
    EXPECT_FALSE(ctrl->IsMarkShown());
    ctrl->SetPointerMark(10, 1);
    horz.SetOrigin(10); // a full repaint leaves no mark
    EXPECT_FALSE(ctrl->IsMarkShown());

    CRulerBar vert;
    ASSERT_TRUE(vert.Create(nullptr, 254, FALSE));
    vert.resize(30, 200);
    vert.show();
    EXPECT_EQ(vert.GetRulerCtrl()->geometry(), QRect(0, 0, 16, 200));
    EXPECT_EQ(vert.GetRulerCtrl()->GetUnits(), 254u);
    EXPECT_EQ(vert.GetRulerCtrl()->GetStripRect(), CRect(2, 2, 14, 198));
}

TEST(RulerBar, UnitsMenuPostsToTheFrame) {
    class CFrame : public CWndT<QWidget> {
    public:
        CFrame() {
            OnMessage(CRulerBar::kUnitsMessage, [this](WPARAM w, LPARAM) {
                posted.push_back(w);
                return LRESULT(0);
            });
        }
        std::vector<WPARAM> posted;
    } frame;
    CRulerBar bar(&frame);
    ASSERT_TRUE(bar.Create(&frame, 254, TRUE));
    std::unique_ptr<QMenu> menu(bar.CreateUnitsMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "&Centimeters");
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // A right click on the bar pops the same menu up.
    bar.resize(200, 19);
    bar.show();
    QTest::mouseClick(&bar, Qt::RightButton, Qt::NoModifier, QPoint(50, 10));
    QMenu* shown = nullptr;
    for (QMenu* popup : bar.findChildren<QMenu*>())
        if (popup->isVisible()) shown = popup;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->actions()[1]->isChecked());
    shown->close();
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_TRUE(frame.posted.empty()) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(frame.posted, (std::vector<WPARAM>{1, 0}));
}

} // namespace
