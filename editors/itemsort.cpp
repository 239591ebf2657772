/*
 * Hands the grid's top-level rows to the shared item-order sort.
 */
#include "editors/itemsort.h"

#include "host/itemorder.h"

void SortRowsByItemOrder(CSftTree& grid, int column) {
    SortByItemOrder(grid, -1, column, false);
}
