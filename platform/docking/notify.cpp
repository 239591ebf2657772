/*
 * Delivers a notification record by direct call, so `header` need only outlive that call.
 */
#include "platform/docking/notify.h"

#include "platform/framework/cmdtarget.h"

LRESULT SendNotify(QObject* target, NMHDR& header) {
    if (!target) return 0;
    return SendMessage(target, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}
