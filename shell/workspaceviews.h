#pragma once
// The three trees of the project workspace: the file view (resources by source file, with the folder
// in a second column), the resource view (resources by kind over all files) and the filter view (the
// rows of one of them whose translation state passes the project's filter). Their rows come from row
// lists (workspacerows.h) built beforehand, possibly on the worker thread.
#include "shell/projectview.h"

class CFileView : public CProjectView {
    Q_OBJECT
public:
    explicit CFileView(QWidget* parent = nullptr);
};

class CResourceView : public CProjectView {
    Q_OBJECT
public:
    explicit CResourceView(QWidget* parent = nullptr);
};

class CFilterView : public CProjectView {
    Q_OBJECT
public:
    explicit CFilterView(QWidget* parent = nullptr);
    // Command 33034 (the application's refresh of the views) runs this.
    std::function<void()> onRefresh;
    // Keyed rows: menu 3142, a separator and "Refresh"; any other point: "Refresh" alone.
    std::unique_ptr<QMenu> MakeContextMenu(int row) override;

protected:
    bool OpensFiltered() const override { return true; }
};
