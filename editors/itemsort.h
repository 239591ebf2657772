#pragma once
// The order of the workspace trees, for the editors' grids: texts with a number first, by value; then
// texts without one, in the locale's case-sensitive order; the rows "Conditional Resource(s)" and
// "Dependents" last. The keys of a column are made once per sort, so a sort of many rows stays fast.
#include "platform/treegrid/sfttree.h"

// Sorts the grid's top-level rows by the texts of `column` in that order.
void SortRowsByItemOrder(CSftTree& grid, int column);
