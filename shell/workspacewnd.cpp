#include "shell/workspacewnd.h"

#include <future>

#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "resources/stringids.h"
#include "shell/app.h"

namespace {
constexpr UINT kFileViewId = 3866;
constexpr UINT kTreeViewId = 3963;
constexpr UINT kWorkspaceBarId = 3474;
constexpr UINT kUpdatingStatus = 3560; // "Updating..."

QString ResText(unsigned id) {
    return QString::fromStdString(LoadResString(id));
}

const CWorkspaceRows& FilterBase(CProject& project, const CWorkspaceRowSet& rows) {
    return project.GetFilterSettings().BaseView == 1 ? rows.resourceRows : rows.fileRows;
}
} // namespace

CProjectWorkspaceWnd::CProjectWorkspaceWnd(QWidget* parent)
    : CControlBar(QStringLiteral("Project Workspace"), kWorkspaceBarId, parent),
      m_resourceView(new CResourceView), m_fileView(new CFileView), m_filterView(new CFilterView) {
    m_fileView->setObjectName(QString::number(kFileViewId));
    m_resourceView->setObjectName(QString::number(kTreeViewId));
    m_filterView->setObjectName(QString::number(kTreeViewId));
    CTabWnd* tabs = GetTabWnd();
    // The bar is never narrower than its three tab titles side by side.
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
    tabs->AddTab(m_fileView, ResText(IDS_FILE_VIEW), QIcon(LoadResourcePicture(IDI_FILE_VIEW)));
    tabs->AddTab(m_resourceView, ResText(IDS_RESOURCE_VIEW), QIcon(LoadResourcePicture(IDI_RESOURCE_VIEW)));
    tabs->AddTab(m_filterView, ResText(IDS_FILTER_VIEW), QIcon(LoadResourcePicture(IDI_FILTER_VIEW)));
    tabs->ActivateTab(0);
    m_filterView->onRefresh = [this] { RefreshViews(AppProject()); };
}

CWorkspaceRowSet CProjectWorkspaceWnd::BuildRows(CProject* project, FilterIndexUse index) {
    CWorkspaceRowSet rows;
    if (!project) return rows;
    project->ClearResourceIndex();
    // The resource view is built beside the file view (both only read the store); its keys are
    // registered after the file view's, as when one view was built after the other.
    CRowRegistrations resourceKeys;
    std::future<CWorkspaceRows> resourceRows = std::async(std::launch::async, [project, &resourceKeys] {
        return BuildResourceViewRows(project, &resourceKeys);
    });
    rows.fileRows = BuildFileViewRows(project);
    FillStatsRows(rows.fileRows, project->GetStatsRows());
    rows.resourceRows = resourceRows.get();
    for (const auto& [key, value] : resourceKeys)
        project->RegisterResource(key, value);
    // The storage keeps no view rows: the rows are derived from the store at every fill.
    project->GetDatabase().SaveViewRows("FileView");
    project->GetDatabase().SaveViewRows("ResourceView");
    rows.filterRows = BuildFilterRows(*project, FilterBase(*project, rows), index);
    return rows;
}

void CProjectWorkspaceWnd::ApplyRows(CWorkspaceRowSet rows) {
    m_rows = std::move(rows);
    m_fileView->ApplyRows(m_rows.fileRows);
    m_resourceView->ApplyRows(m_rows.resourceRows);
    m_filterView->ApplyRows(m_rows.filterRows);
}

void CProjectWorkspaceWnd::RefreshViews(CProject* project) {
    CWorkspaceRowSet rows;
    CAppContext* context = AfxGetAppContext();
    if (context && project)
        context->RunWorkerPass([&] { rows = BuildRows(project); }, kUpdatingStatus);
    else
        rows = BuildRows(project);
    ApplyRows(std::move(rows));
}

void CProjectWorkspaceWnd::RebuildFilter(CProject* project) {
    CWorkspaceRows rows;
    // The filter index is built again from every resource: on the worker thread, as the other rows are.
    if (project)
        AfxGetAppContext()->RunWorkerPass(
            [&] { rows = BuildFilterRows(*project, FilterBase(*project, m_rows)); }, kUpdatingStatus);
    m_rows.filterRows = std::move(rows);
    m_filterView->ApplyRows(m_rows.filterRows);
}

void CProjectWorkspaceWnd::Clear() {
    ApplyRows(CWorkspaceRowSet());
}
