#pragma once
// CProjectWorkspaceWnd: the docking bar at the left of the main window with the three workspace trees
// on tabs: "File View", "Resource View" and "Filter View". Refreshing builds the row lists (the file
// view's also refills the project's statistics rows) and then applies them to the trees on the
// user-interface thread.
#include "platform/docking/docking.h"
#include "shell/workspacerows.h"
#include "shell/workspaceviews.h"

class CProject;

// The rows of the three trees.
struct CWorkspaceRowSet {
    CWorkspaceRows fileRows, resourceRows, filterRows;
};

class CProjectWorkspaceWnd : public CControlBar {
    Q_OBJECT
public:
    explicit CProjectWorkspaceWnd(QWidget* parent = nullptr);

    CFileView* GetFileView() const { return m_fileView; }
    CResourceView* GetResourceView() const { return m_resourceView; }
    CFilterView* GetFilterView() const { return m_filterView; }

    // Builds the rows of the three trees from the project's store (none: every tree empty), registers
    // the keys with the project and refills its statistics rows. Touches no window: it may run on the
    // worker thread while the user-interface thread waits.
    // `index` says whether the project's filter index is as built (see BuildFilterRows).
    static CWorkspaceRowSet BuildRows(CProject* project, FilterIndexUse index = FilterIndexUse::Rebuild);
    // Shows the rows in the trees; user-interface thread only.
    void ApplyRows(CWorkspaceRowSet rows);
    // Builds in a worker pass (when an application context runs one) and applies.
    void RefreshViews(CProject* project);
    // After a project was opened: the trees show its store.
    void Reset(CProject* project) { RefreshViews(project); }
    // Rebuilds only the filter view from the rows its base view shows.
    void RebuildFilter(CProject* project);
    // Empties the three trees.
    void Clear();

private:
    CResourceView* m_resourceView;
    CFileView* m_fileView;
    CFilterView* m_filterView;
    CWorkspaceRowSet m_rows; // what the trees show
};
