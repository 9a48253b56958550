#include "listctrl/ColumnScale.h"

#include <cstdint>
#include <limits>

int ScaleColumnWidth(int nSpecWidth, int nSampleWidth) {
    if (nSampleWidth <= 0 || nSpecWidth <= 0)
        return nSpecWidth;
    const std::int64_t llScaled =
        (static_cast<std::int64_t>(nSpecWidth) * nSampleWidth + kTemplateSampleWidth / 2) /
        kTemplateSampleWidth;
    // A width from a hostile spec text times a huge font still fits an int.
    return llScaled > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(llScaled);
}
