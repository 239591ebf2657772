/*
 * Sets up the three workspace trees: columns and a font for the file view, no header for the other
 * two. The filter view's refresh command and its menu entry both end in the onRefresh callback.
 */
#include "shell/workspaceviews.h"

#include <QFont>
#include <QHeaderView>
#include <QMenu>

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {
constexpr int kFileViewColumnWidth = 100;

QString ResText(unsigned id) {
    return QString::fromStdString(LoadResString(id));
}
} // namespace

CFileView::CFileView(QWidget* parent) : CProjectView(parent) {
    SetColumns({SftColumn(ResText(IDS_FILE_COLUMN), kFileViewColumnWidth),
                SftColumn(ResText(IDS_PATH_COLUMN), kFileViewColumnWidth)});
    // The path takes the width the workspace has left, so that it is cut only where the workspace ends.
    header()->setStretchLastSection(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    SetControlFont(font);
}

CResourceView::CResourceView(QWidget* parent) : CProjectView(parent) {
    SetShowHeader(false);
}

CFilterView::CFilterView(QWidget* parent) : CProjectView(parent) {
    SetShowHeader(false);
    OnCommand(ID_WORKSPACE_REFRESH, [this] {
        // onRefresh stays empty until the owner assigns it, and calling an empty std::function
        // would throw.
        if (onRefresh) onRefresh();
    });
}

std::unique_ptr<QMenu> CFilterView::MakeContextMenu(int row) {
    // The view is the menu's parent, but the returned pointer owns it: destroy the menu before the
    // view, which would otherwise delete it too.
    auto menu = std::make_unique<QMenu>(this);
    if (GetRowKey(row)) {
        AddStatusItems(*menu);
        menu->addSeparator();
    }
    QAction* refresh = menu->addAction(ResText(IDS_REFRESH));
    refresh->setData(ID_WORKSPACE_REFRESH);
    connect(refresh, &QAction::triggered, this, [this] { ExecuteCommand(ID_WORKSPACE_REFRESH); });
    return menu;
}
