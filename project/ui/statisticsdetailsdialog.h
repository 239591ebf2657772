#pragma once
// "Statistics Details": every statistics row of the project at its tree level, with its words, its
// remaining words and its items; rows with rows below them show only their text. All rows start
// collapsed; a click toggles a row. "Create Report" writes the grid.
#include "platform/widgets/flexlayout.h"

class CProject;
class CSftTree;

class CStatisticsDetailsDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum { IDD = 9460, IDC_GRID = 9461, IDC_CREATE_REPORT = 9462 };

    // `project` may be null (no project open): the grid stays empty.
    explicit CStatisticsDetailsDialog(CProject* project, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    CSftTree* GetGrid() const;
    // Whether the report's heading carries the time (on unless a caller wants a reproducible file).
    void SetReportStamp(bool stamp) { m_reportStamp = stamp; }

    void OnCreateReport();

private:
    void FillGrid();

    CProject* m_project;
    bool m_reportStamp = true;
};
