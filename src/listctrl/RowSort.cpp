#include "listctrl/RowSort.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

std::vector<int> StableSortOrder(int nCount, const std::function<int(int, int)>& compare) {
    const std::size_t nSize = nCount > 0 ? static_cast<std::size_t>(nCount) : 0;
    std::vector<int> vecOrder(nSize);
    std::iota(vecOrder.begin(), vecOrder.end(), 0);
    std::vector<int> vecMerged(nSize);

    // Bottom-up: merge runs of width 1, 2, 4, ... from vecOrder into vecMerged.
    for (std::size_t nWidth = 1; nWidth < nSize; nWidth *= 2) {
        for (std::size_t nLeft = 0; nLeft < nSize; nLeft += 2 * nWidth) {
            const std::size_t nMid = std::min(nLeft + nWidth, nSize);
            const std::size_t nRight = std::min(nLeft + 2 * nWidth, nSize);
            std::size_t i = nLeft;
            std::size_t j = nMid;
            std::size_t k = nLeft;
            while (i < nMid && j < nRight) {
                // The earlier row is the first operand; on a tie it stays first,
                // which keeps equal rows in their order.
                if (compare(vecOrder[i], vecOrder[j]) > 0)
                    vecMerged[k++] = vecOrder[j++];
                else
                    vecMerged[k++] = vecOrder[i++];
            }
            while (i < nMid)
                vecMerged[k++] = vecOrder[i++];
            while (j < nRight)
                vecMerged[k++] = vecOrder[j++];
        }
        std::swap(vecOrder, vecMerged);
    }
    return vecOrder;
}
