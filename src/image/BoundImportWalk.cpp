/*
 * Reads the bound import directory into one flat list of positions, each descriptor followed by
 * the forwarder refs it announces. Descriptors end at a terminator, while refs are counted, so the
 * walk relies on each descriptor's count to find the next one. Callers hand a listed position back
 * to get the entry's module name.
 */
#include "image/BoundImportWalk.h"

#include "image/WalkLimits.h"

using namespace pe;

namespace {
// An entry that does not lie whole in the buffer ends the walk like the
// all-zero terminator.
std::optional<CImageRecord> Entry(const CImageReader& reader, std::uint64_t qwPos) {
    return CImageRecord::At(reader, qwPos, bound_import::kSize);
}
} // namespace

ImagePos GetBoundImportDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), data_directory::kBoundImport)
                            : std::nullopt;
}

std::int32_t GetBoundImportEntries(const CPeImage& image, std::vector<CBoundImportEntry>& entries) {
    entries.clear();
    if (!image.IsLoaded())
        return -1;
    ImagePos directory = GetBoundImportDirectory(image);
    if (!directory)
        return 0;
    const CImageReader& reader = image.Reader();
    std::uint64_t qwPos = *directory;
    while (entries.size() < walk_limits::kMaxBoundImportEntries) {
        auto descriptor = Entry(reader, qwPos);
        // The ref count is not part of the terminator test: a descriptor with both of these fields
        // zero ends the walk whatever its count says.
        if (!descriptor || ((*descriptor)[bound_import::kTimeDateStamp] == 0 &&
                            (*descriptor)[bound_import::kOffsetModuleName] == 0))
            break;
        entries.push_back({static_cast<std::uint32_t>(qwPos), false});
        // A descriptor at 0x250 with 2 refs puts them at 0x258 and 0x260, and the next descriptor
        // at 0x268.
        const std::uint32_t nRefs = (*descriptor)[bound_import::kNumberOfModuleForwarderRefs];
        qwPos += bound_import::kSize;
        // Refs count towards the same limit as descriptors.
        for (std::uint32_t i = 0; i < nRefs && entries.size() < walk_limits::kMaxBoundImportEntries;
             ++i, qwPos += bound_import::kSize) {
            // A ref that runs past the buffer ends the whole walk, and the entries found so far
            // are kept.
            if (!Entry(reader, qwPos))
                return static_cast<std::int32_t>(entries.size());
            entries.push_back({static_cast<std::uint32_t>(qwPos), true});
        }
    }
    return static_cast<std::int32_t>(entries.size());
}

ImagePos GetBoundImportModuleName(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos directory = GetBoundImportDirectory(image);
    auto offset = image.Reader().Field(dwEntry, bound_import::kOffsetModuleName);
    if (!directory || !offset)
        return std::nullopt;
    // Added in 64 bits, so a large sum fails the size check instead of wrapping. A directory at
    // 0x250 and an offset of 0x30 give 0x280.
    const std::uint64_t qwName = std::uint64_t{*directory} + *offset;
    if (qwName >= image.Reader().Size())
        return std::nullopt;
    return static_cast<std::uint32_t>(qwName);
}
