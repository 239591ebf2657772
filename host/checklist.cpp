/*
 * Collects the numbers of a list's checked rows into one string, and sets up a sunken label that
 * answers a measure message itself.
 */
#include "host/checklist.h"

#include <QListWidget>
#include <cstdio>

void GetCheckedList(const QListWidget& list, std::string& result) {
    result.clear();
    int n = list.count();
    for (int i = 0; i < n; ++i) {
        const QListWidgetItem* item = list.item(i);
        QVariant data = item->data(Qt::UserRole);
        if (item->checkState() != Qt::Checked || !data.isValid()) continue;
        // Room enough: the longest 32-bit value, -2147483648, takes 11 characters.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%2ld", long(std::int32_t(data.toInt())));
        result += buf;
        if (i != n - 1) result += ',';
    }
}

CMenuEditorBanner::CMenuEditorBanner(QWidget* parent) : CWndT<QLabel>(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    OnMessage(WM_MEASUREITEM, [](WPARAM, LPARAM) { return LRESULT(TRUE); });
}
