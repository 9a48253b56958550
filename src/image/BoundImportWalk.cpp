#include "image/BoundImportWalk.h"

#include "image/DirectoryLayout.h"
#include "image/WalkLimits.h"

namespace {
using namespace pe::bound_import;

bool IsTerminator(const CImageReader& reader, std::uint64_t qwPos) {
    auto stamp = reader.U32(qwPos + kTimeDateStamp);
    auto offset = reader.U16(qwPos + kOffsetModuleName);
    return !reader.Fits(qwPos, 1, kSize) || (*stamp == 0 && *offset == 0);
}
} // namespace

ImagePos GetBoundImportDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), pe::kDirBoundImport) : std::nullopt;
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
    while (entries.size() < walk_limits::kMaxBoundImportEntries && !IsTerminator(reader, qwPos)) {
        entries.push_back({static_cast<std::uint32_t>(qwPos), false});
        const std::uint16_t wRefs = *reader.U16(qwPos + kNumberOfModuleForwarderRefs);
        qwPos += kSize;
        for (std::uint16_t i = 0; i < wRefs && entries.size() < walk_limits::kMaxBoundImportEntries;
             ++i, qwPos += kSize) {
            if (!reader.Fits(qwPos, 1, kSize))
                return static_cast<std::int32_t>(entries.size());
            entries.push_back({static_cast<std::uint32_t>(qwPos), true});
        }
    }
    return static_cast<std::int32_t>(entries.size());
}

ImagePos GetBoundImportModuleName(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos directory = GetBoundImportDirectory(image);
    auto offset = image.Reader().U16(std::uint64_t{dwEntry} + kOffsetModuleName);
    if (!directory || !offset)
        return std::nullopt;
    const std::uint64_t qwName = std::uint64_t{*directory} + *offset;
    if (qwName >= image.Reader().Size())
        return std::nullopt;
    return static_cast<std::uint32_t>(qwName);
}
