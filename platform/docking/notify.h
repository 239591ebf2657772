#pragma once
// Notifications of controls to their owners: WM_NOTIFY, sent with the platform's SendMessage, carries a
// record that starts with a header naming the sender; the wParam is the sender's control id. The
// custom-draw stages and answers of tool bars travel the same way.
#include <cstdint>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

class QObject;
class QPainter;

constexpr UINT WM_NOTIFY = 0x004E;

struct NMHDR {
    QObject* hwndFrom = nullptr;
    std::uintptr_t idFrom = 0;
    UINT code = 0;
};

// Sends `header` (the start of a larger record) to `target` as WM_NOTIFY; 0 when there is no target.
LRESULT SendNotify(QObject* target, NMHDR& header);

// ---- Custom draw ---------------------------------------------------------------------------------------

constexpr UINT NM_CUSTOMDRAW = UINT(-12);

constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;

constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;

constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;

// The device context of a stage is the painter the control draws with.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    QPainter* hdc = nullptr;
    CRect rc;
    std::uintptr_t dwItemId = 0; // the item drawn: a tool bar button's command id
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};
