#include "image/DebugWalk.h"

#include "image/DirectoryLayout.h"
#include "image/WalkLimits.h"

#include <algorithm>

namespace {
std::optional<std::uint32_t> DebugDirectorySize(const CPeImage& image) {
    ImagePos optional = image.GetOptionalHeader();
    if (!optional)
        return std::nullopt;
    return image.Reader().U32(std::uint64_t{*optional} + pe::kDataDirectoryOffset +
                              8u * pe::kDirDebug + 4);
}
} // namespace

ImagePos GetDebugDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), pe::kDirDebug) : std::nullopt;
}

std::int32_t GetDebugEntryCount(const CPeImage& image) {
    ImagePos directory = GetDebugDirectory(image);
    auto size = DebugDirectorySize(image);
    if (!directory || !size)
        return 0;
    const std::uint64_t qwCount =
        std::min<std::uint64_t>({*size / pe::debug_dir::kSize,
                                 image.Reader().ItemsThatFit(*directory, pe::debug_dir::kSize),
                                 walk_limits::kMaxDebugEntries});
    return static_cast<std::int32_t>(qwCount);
}

ImagePos GetDebugEntry(const CPeImage& image, std::int32_t nIndex) {
    if (nIndex < 0 || nIndex >= GetDebugEntryCount(image))
        return std::nullopt;
    return *GetDebugDirectory(image) + static_cast<std::uint32_t>(nIndex) * pe::debug_dir::kSize;
}

std::optional<std::uint32_t> GetDebugType(const CPeImage& image, std::uint32_t dwEntry) {
    return image.Reader().U32(std::uint64_t{dwEntry} + pe::debug_dir::kType);
}

ImagePos GetDebugData(const CPeImage& image, std::uint32_t dwEntry) {
    auto address = image.Reader().U32(std::uint64_t{dwEntry} + pe::debug_dir::kAddressOfRawData);
    if (!address || *address == 0 || *address >= image.Reader().Size())
        return std::nullopt;
    return *address;
}
