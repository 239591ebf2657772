#pragma once
// The object of a tab control: a live tab strip covering only the header strip at the object's top
// (the font's height + 8), the tabs of ListItems after the two sample tabs, and the page area below
// outlined by the object. A press more than 8 units inside the object misses it, so that objects on the
// page can be picked. Every update in edit mode rebuilds the window (a new font, a new header height).
//
// Stored after the control's part: the tag (schema 1), ButtonShape (schema 1 and above), the font
// value and ListItems.
#include <QFont>
#include <QTabBar>
#include <string>

#include "formmodel/choicefmt.h"
#include "formmodel/ui/hyperctrl.h"

constexpr DWORD TCS_BUTTONS = 0x0100;

class CTabCtrlOb : public CHyperCtrl {
    DECLARE_SERIAL(CTabCtrlOb)
public:
    static constexpr int kSchema = 1;
    static constexpr int kHeaderPadding = 8;
    static constexpr int kHollowInset = 8;
    static constexpr int kMinimumOutlinedPage = 5;

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    int HitTest(int x, int y) override;
    void DrawObject(CDC& dc) override;
    CRect& GetControlRect(CRect& rect, CDC* dc) override;
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    DWORD GetStyle() const override { return TabStop | WS_CHILD | WS_VISIBLE | Group | ButtonShape; }
    virtual QTabBar* CreateTabWindow();

    int HeaderHeight = -1;
    std::string FirstText;
    std::string SecondText;
    DWORD ButtonShape = 0;
    CChoiceFmt ListItems;

private:
    QFont m_windowFont;
};

// The tab control object the dialog editor creates: its live window is a CLiveTabCtrl.
class CTabCtrlObEx : public CTabCtrlOb {
    DECLARE_SERIAL(CTabCtrlObEx)
public:
    QTabBar* CreateTabWindow() override;
};
