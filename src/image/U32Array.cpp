/*
 * Reads and counts zero-ended arrays through the reader's checked 32-bit access, so a failed read
 * ends an array just as a zero does.
 */
#include "image/U32Array.h"

std::vector<std::uint32_t> ReadZeroEndedU32s(const CImageReader& image, std::uint64_t qwPos,
                                             std::uint32_t nLimit) {
    std::vector<std::uint32_t> values;
    for (std::uint64_t at = qwPos; values.size() < nLimit; at += 4) {
        auto value = image.U32(at);
        if (!value || *value == 0)
            break;
        values.push_back(*value);
    }
    return values;
}

std::uint64_t CountNonZeroRun(const CImageReader& image, std::uint64_t qwPos) {
    std::uint64_t count = 0;
    // value_or(0) turns a read past the end into the terminator.
    for (; image.U32(qwPos).value_or(0) != 0; qwPos += 4)
        ++count;
    return count;
}
