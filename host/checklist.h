#pragma once
// Two small controls of the text editors: the check-list value list and the menu editor's banner.
#include <QLabel>
#include <string>

#include "platform/framework/cmdtarget.h"

class QListWidget;

// The values of the checked items of a check list, each as "%2ld", joined by "," (a comma follows
// every value except that of the list's last item). An item's value is its Qt::UserRole data (a
// 32-bit signed number); items without it are skipped.
void GetCheckedList(const QListWidget& list, std::string& result);

enum : UINT { WM_MEASUREITEM = 0x002C };

// The static control on the band at the top of the menu editor's form (control 3699). It answers the
// owner-draw size question (WM_MEASUREITEM) by doing nothing, so the size stays as it is; everything
// else is the label's own behaviour.
class CMenuEditorBanner : public CWndT<QLabel> {
    Q_OBJECT
public:
    explicit CMenuEditorBanner(QWidget* parent = nullptr);
};
