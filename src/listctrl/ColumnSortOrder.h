#pragma once
// The order a column click sorts rows into: the merge sort by the rule of
// CompareCellTexts, with each text parsed once per sort instead of at every
// comparison (atof at every comparison made 100 000 numbers slow to sort).

#include "listctrl/RowRecord.h"

#include <vector>

// Element i is the index of the row that goes to place i; rows that compare
// equal keep their order.
std::vector<int> ColumnSortOrder(const std::vector<RowRecord>& vecRows, int nColumn,
                                 bool bAscending);
