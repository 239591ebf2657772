#pragma once
// "Statistics" (titled "Project Statistics"): the project's source words per file and resource kind
// with the percentage still to be translated, and the complexity of its dialogs, menus and strings per
// file. Opening it counts the complexity and gives the statistics rows their remaining words; it
// changes nothing else. "Detailed..." opens the details of every row, "Create Report" writes both grids.
#include "platform/widgets/flexlayout.h"

class CProject;
class CSftTree;

class CProjectStatisticsDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum {
        IDD = 9450,
        IDC_WORD_LABEL = 9451,
        IDC_WORD_GRID = 9452,
        IDC_COMPLEXITY_LABEL = 9453,
        IDC_COMPLEXITY_GRID = 9454,
        IDC_CREATE_REPORT = 9455,
        IDC_DETAILED = 9456
    };

    // `project` may be null (no project open): the grids stay empty.
    explicit CProjectStatisticsDialog(CProject* project, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    CSftTree* GetWordGrid() const;
    CSftTree* GetComplexityGrid() const;
    // Whether the report's heading carries the time (on unless a caller wants a reproducible file).
    void SetReportStamp(bool stamp) { m_reportStamp = stamp; }

    void OnCreateReport();
    void OnDetailed();

private:
    void FillWordGrid();
    void FillComplexityGrid();

    CProject* m_project;
    bool m_reportStamp = true;
};
