/*
 * Locates the debug directory, works out how many entries can be read, and reads single fields of
 * an entry. A caller gets an entry's position by index and passes it on to read the type or data
 * address. No state is kept, so each lookup by index computes the count anew.
 */
#include "image/DebugWalk.h"

#include "image/WalkLimits.h"

#include <algorithm>

using namespace pe;

namespace {
// The directory entry's Size: the entries are as many as it holds.
std::optional<std::uint32_t> DebugDirectorySize(const CPeImage& image) {
    auto array = image.IsLoaded() ? GetDataDirectoryArray(image.Reader()) : std::nullopt;
    if (!array)
        return std::nullopt;
    // At 8 bytes per directory, entry 6 starts 48 bytes into the array.
    const CField entry{data_directory::kSize * data_directory::kDebug, data_directory::kSize};
    return image.Reader().Field(*array, Within(entry, data_directory::kDirectorySize));
}
} // namespace

ImagePos GetDebugDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), data_directory::kDebug)
                            : std::nullopt;
}

std::int32_t GetDebugEntryCount(const CPeImage& image, WalkCut* pCut) {
    if (pCut != nullptr)
        pCut->reset();
    ImagePos directory = GetDebugDirectory(image);
    auto size = DebugDirectorySize(image);
    if (!directory || !size)
        return 0;
    // The division drops a partial entry: a Size of 60 holds two entries of 28 bytes.
    const std::uint64_t qwClaimed = *size / debug_directory::kSize;
    const std::uint64_t qwInBuffer = std::min<std::uint64_t>(
        qwClaimed, image.Reader().ItemsThatFit(*directory, debug_directory::kSize));
    // Only the limit is reported as a cut; entries lost to the buffer's end just lower the count.
    if (qwInBuffer <= walk_limits::kMaxDebugEntries)
        return static_cast<std::int32_t>(qwInBuffer);
    if (pCut != nullptr) {
        *pCut = CWalkCut{"kMaxDebugEntries", walk_limits::kMaxDebugEntries, qwClaimed};
        TraceWalkCut("debug entries", **pCut);
    }
    return static_cast<std::int32_t>(walk_limits::kMaxDebugEntries);
}

ImagePos GetDebugEntry(const CPeImage& image, std::int32_t nIndex) {
    // A missing directory counts as 0 entries, so every index is refused here and the dereference
    // below always has a value.
    if (nIndex < 0 || nIndex >= GetDebugEntryCount(image))
        return std::nullopt;
    return *GetDebugDirectory(image) + static_cast<std::uint32_t>(nIndex) * debug_directory::kSize;
}

std::optional<std::uint32_t> GetDebugType(const CPeImage& image, std::uint32_t dwEntry) {
    return image.Reader().Field(dwEntry, debug_directory::kType);
}

ImagePos GetDebugData(const CPeImage& image, std::uint32_t dwEntry) {
    auto address = image.Reader().Field(dwEntry, debug_directory::kAddressOfRawData);
    // The address is relative to the image's start and serves directly as a position in the
    // buffer.
    if (!address || *address == 0 || *address >= image.Reader().Size())
        return std::nullopt;
    return *address;
}
