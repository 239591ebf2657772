#pragma once
// The rows of the workspace trees, built without touching a window so that a refresh pass may build
// them on the worker thread; the views apply them on the user-interface thread. Building registers
// every keyed row with the project (a resource row with its resource, a string-table or #define group
// row with its key number), so that the project finds what a row's key names.
#include <string>
#include <utility>
#include <vector>

#include "model/resourcekey.h"
#include "project/project.h"

class CStatsRowList;

struct CWorkspaceRow {
    std::string text; // column 0
    std::string path; // column 1: a file's folder (file view only)
    int level = 0;
    bool parent = false;
    int kind = -1; // the ResourceTypeCode whose picture the row shows; -1: the folder or sheet pictures
    bool hasKey = false;
    CResourceKey key;
    // What the row counts in the statistics (keyed rows of the file view, whose rows the statistics are
    // made from; the other views leave them 0): words, resources, items.
    int words = 0, resources = 0, items = 0;
};
using CWorkspaceRows = std::vector<CWorkspaceRow>;

// Whether a build of the filter view builds the project's filter index anew, or takes the one the
// project holds because it was built from the store as it is (right after an update built it, nothing
// having changed since).
enum class FilterIndexUse { Rebuild, AsBuilt };

// The file view: per source file its kinds and resources, its conditional resources and its
// dependents; every level in item order. A project without source files gives the single row
// "Unrecognized or Empty Resource(s)"; no project gives none.
CWorkspaceRows BuildFileViewRows(CProject* project);
// The keys of a view's rows with what each names, in the order the rows were built.
using CRowRegistrations = std::vector<std::pair<CResourceKey, CIndexValue>>;
// The resource view: the kinds over all files, the conditional ones under a group of their own (its rows
// count nothing for the statistics). With `deferred` the rows' keys are kept there instead of
// registered with the project, for a build beside another (the caller registers them).
CWorkspaceRows BuildResourceViewRows(CProject* project, CRowRegistrations* deferred = nullptr);
// The filter view: the base rows whose translation state passes the project's filter settings, and
// the group rows that keep something below them. A keyed row whose state the project does not know
// is left out. Rebuilds the project's filter index first unless told it is as built.
CWorkspaceRows BuildFilterRows(CProject& project, const CWorkspaceRows& base,
                               FilterIndexUse index = FilterIndexUse::Rebuild);
// Deletes the empty group at `row` and each parent directly above it whose only child it was, never a
// row whose level is below `stopLevel`.
void PruneEmptyGroups(CWorkspaceRows& rows, int row, int stopLevel);

// Sorts the children of every parent, and the top-level rows, in item order; a row moves with its
// children.
void SortRowTree(CWorkspaceRows& rows);
// The statistics rows: one per row, in row order.
void FillStatsRows(const CWorkspaceRows& rows, CStatsRowList& stats);
