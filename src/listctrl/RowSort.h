#pragma once
// A stable merge sort that stays sound with any comparison. The rows'
// comparison classifies only its first operand, so it is not a strict weak
// order; std::sort may then read outside the range. A merge sort only ever
// compares elements it holds and always ends.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Orders vecItems by compare(a, b): positive puts b before a. The earlier item
// is always the first operand, and items that compare 0 keep their order.
template <typename T, typename Compare>
void StableMergeSort(std::vector<T>& vecItems, Compare compare) {
    const std::size_t nSize = vecItems.size();
    std::vector<T> vecMerged(nSize);
    // Bottom-up: merge runs of width 1, 2, 4, ... from vecItems into vecMerged.
    for (std::size_t nWidth = 1; nWidth < nSize; nWidth *= 2) {
        for (std::size_t nLeft = 0; nLeft < nSize; nLeft += 2 * nWidth) {
            const std::size_t nMid = std::min(nLeft + nWidth, nSize);
            const std::size_t nRight = std::min(nLeft + 2 * nWidth, nSize);
            std::size_t i = nLeft;
            std::size_t j = nMid;
            std::size_t k = nLeft;
            while (i < nMid && j < nRight) {
                if (compare(vecItems[i], vecItems[j]) > 0)
                    vecMerged[k++] = std::move(vecItems[j++]);
                else
                    vecMerged[k++] = std::move(vecItems[i++]);
            }
            while (i < nMid)
                vecMerged[k++] = std::move(vecItems[i++]);
            while (j < nRight)
                vecMerged[k++] = std::move(vecItems[j++]);
        }
        std::swap(vecItems, vecMerged);
    }
}
