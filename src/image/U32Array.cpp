#include "image/U32Array.h"

std::vector<std::uint64_t> ReadZeroEndedValues(const CImageReader& image, std::uint64_t qwPos,
                                               std::uint32_t cbEntry, std::uint32_t nLimit) {
    std::vector<std::uint64_t> values;
    for (std::uint64_t at = qwPos; values.size() < nLimit; at += cbEntry) {
        auto value = image.Number64(at, cbEntry);
        if (!value || *value == 0)
            break;
        values.push_back(*value);
    }
    return values;
}

std::uint64_t CountNonZeroRun(const CImageReader& image, std::uint64_t qwPos,
                              std::uint32_t cbEntry) {
    std::uint64_t count = 0;
    for (; image.Number64(qwPos, cbEntry).value_or(0) != 0; qwPos += cbEntry)
        ++count;
    return count;
}
