/*
 * Keeps a live tab strip on the top band of its object and draws the page outline below it.
 * CreateCtrlWindow measures the font and sets HeaderHeight, by which GetControlRect and DrawObject
 * split the rectangle into strip and page. Until a window is made or a height is copied, it is -1
 * and counts as 0. CreateTabWindow is the one step that CTabCtrlObEx replaces.
 */
#include "dialogeditor/ui/tabctrlob.h"

#include <QFontMetrics>

#include "dialogeditor/ui/formtext.h"
#include "dialogeditor/ui/livewindows.h"
#include "formmodel/serialtag.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CTabCtrlOb, RUNTIME_CLASS(CHyperCtrl), 0)
IMPLEMENT_SERIAL(CTabCtrlObEx, RUNTIME_CLASS(CTabCtrlOb), 0)

std::string CTabCtrlOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_TABCTRL_OBJECT_TYPE);
}

QTabBar* CTabCtrlOb::CreateTabWindow() {
    return new QTabBar;
}

QTabBar* CTabCtrlObEx::CreateTabWindow() {
    return new CLiveTabCtrl(*this);
}

void CTabCtrlOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << ButtonShape;
        Font.Serialize(archive);
        ListItems.Serialize(archive);
        return;
    }
    tag.Read();
    // Data of schema 0 has no ButtonShape: the member keeps its value and the font follows at
    // once.
    if (tag.GetSchema() > 0) archive >> ButtonShape;
    Font.Serialize(archive);
    ListItems.Serialize(archive);
}

void CTabCtrlOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* tab = dynamic_cast<const CTabCtrlOb*>(&other);
    if (!tab) return;
    HeaderHeight = tab->HeaderHeight;
    FirstText = tab->FirstText;
    SecondText = tab->SecondText;
    ButtonShape = tab->ButtonShape;
    ListItems.CopyFrom(tab->ListItems);
}

void CTabCtrlOb::UpdateObject(int flag, BOOL modified) {
    if (View && View->IsEditMode()) DestroyLiveWindow();
    CHyperCtrl::UpdateObject(flag, modified);
}

CRect& CTabCtrlOb::GetControlRect(CRect& rect, CDC* dc) {
    GetRect(rect, nullptr);
    rect.bottom = rect.top + std::max(HeaderHeight, 0);
    // Only a screen view with a mapping gets device units; without a dc, or when printing, the
    // strip stays in logical units.
    if (dc && !dc->IsPrinting() && View && View->IsMapping()) View->LPtoDPRect(rect, dc);
    return rect;
}

int CTabCtrlOb::HitTest(int x, int y) {
    const int hit = CHyperOb::HitTest(x, y);
    if (hit == CRectTracker::hitNothing) return hit;
    CRect inner;
    GetRect(inner, nullptr);
    // On an object from 0 to 100, positions 8 to 91 miss while 7 and 92 still hit. An object 16
    // units wide or high, or less, has no inside and keeps every hit.
    inner.DeflateRect(kHollowInset, kHollowInset);
    return inner.PtInRect({x, y}) ? CRectTracker::hitNothing : hit;
}

void CTabCtrlOb::DrawObject(CDC& dc) {
    CHyperCtrl::DrawObject(dc);
    if (!View || !View->IsEditMode() || dc.IsPrinting()) return;
    CRect page;
    GetRect(page, nullptr);
    page.top += std::max(HeaderHeight, 0) - 1;
    // The height is tested in device units, so a page zoomed down to 5 or less gets no outline.
    CRect device = page;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    if (device.Height() > kMinimumOutlinedPage) FrameRect(dc, page, GetSysColor(COLOR_BTNTEXT));
}

BOOL CTabCtrlOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    DestroyLiveWindow();
    LOGFONT logFont{};
    GetFont(logFont, TRUE);
    m_windowFont = FontFromLogFont(logFont);
    // Set before the window is made, because GetControlRect takes the strip's height from it; a
    // font 16 high gives 24.
    HeaderHeight = QFontMetrics(m_windowFont).height() + kHeaderPadding;
    QTabBar* bar = CreateTabWindow();
    if (!MakeLiveWindow(bar, ModifyStyleBits(GetStyle(), removeStyle, addStyle))) return FALSE;
    bar->setFont(m_windowFont);
    for (std::size_t i = 0; i < ListItems.GetSize(); ++i) {
        const CChoiceItem* item = ListItems.GetItem(i);
        // The returned index differs from i when CreateTabWindow hands over a strip that already
        // has tabs.
        const int index = bar->addTab(QString::fromStdString(item->text));
        bar->setTabData(index, QVariant::fromValue(item->value));
    }
    PrepareLiveWidget(*bar, *this);
    return TRUE;
}
