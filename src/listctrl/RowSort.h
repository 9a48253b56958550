#pragma once
// A stable merge sort of row positions that stays sound with any comparison.
// The rows' comparison classifies only its first operand, so it is not a strict
// weak order; std::sort may then read outside the range. A merge sort only ever
// compares elements it holds and always ends.

#include <functional>
#include <vector>

// The positions 0 .. nCount - 1 ordered by compare (negative: first before
// second); positions that compare 0 keep their order. Result[i] is the old
// position of the element that goes to position i.
std::vector<int> StableSortOrder(int nCount, const std::function<int(int, int)>& compare);
