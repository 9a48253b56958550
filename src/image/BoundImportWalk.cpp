/*
 * Flattens the bound import directory into a list of positions, each descriptor followed by its
 * forwarder refs, and resolves the module name an entry points to. Every record must pass a budget
 * check before it is listed, and that check looks up the record's name through the same function
 * callers use. A refusal stops the walk and is reported as a cut with the number of entries
 * claimed. Nothing is cached, so each call walks the directory again.
 */
#include "image/BoundImportWalk.h"

#include "image/NameBudget.h"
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

std::int32_t GetBoundImportEntries(const CPeImage& image, std::vector<CBoundImportEntry>& entries,
                                   WalkCut* pCut) {
    entries.clear();
    if (pCut != nullptr)
        pCut->reset();
    if (!image.IsLoaded())
        return -1;
    ImagePos directory = GetBoundImportDirectory(image);
    if (!directory)
        return 0;
    const CImageReader& reader = image.Reader();
    std::uint32_t cZeroPageEntries = 0;
    CNameBudget names;
    const char* pszLimit = nullptr;
    // False when the entry at qwPos may not be listed: past the file's bytes
    // and over the budget for those, or its module name over the names'
    // budget; pszLimit says which.
    auto charge = [&](std::uint64_t qwPos) {
        // The counter rises only for entries reaching past the file's bytes, as && skips the
        // increment for the others.
        if (image.FileBytesEnd(qwPos) < qwPos + bound_import::kSize &&
            ++cZeroPageEntries > walk_limits::kMaxBoundImportZeroPageEntries) {
            pszLimit = "kMaxBoundImportZeroPageEntries";
            return false;
        }
        auto name = GetBoundImportModuleName(image, static_cast<std::uint32_t>(qwPos));
        // An entry whose name lies outside the buffer takes nothing from the name budget and is
        // still listed.
        if (name && !names.TakeName(reader, *name)) {
            pszLimit = "kMaxNameBytesInDirectory";
            return false;
        }
        return true;
    };
    std::uint64_t qwPos = *directory;
    // Zero means that no budget was hit; both places that set it yield at least 1.
    std::uint64_t qwClaimed = 0;
    while (entries.size() < walk_limits::kMaxBoundImportEntries) {
        auto descriptor = Entry(reader, qwPos);
        if (!descriptor || ((*descriptor)[bound_import::kTimeDateStamp] == 0 &&
                            (*descriptor)[bound_import::kOffsetModuleName] == 0))
            break;
        const std::uint32_t nRefs = (*descriptor)[bound_import::kNumberOfModuleForwarderRefs];
        if (!charge(qwPos)) {
            // Counts the refused descriptor and its refs: with 5 entries listed and 3 refs, 5 + 1
            // + 3 = 9. Descriptors after it are not counted.
            qwClaimed = entries.size() + 1 + nRefs;
            break;
        }
        entries.push_back({static_cast<std::uint32_t>(qwPos), false});
        qwPos += bound_import::kSize;
        for (std::uint32_t i = 0; i < nRefs && entries.size() < walk_limits::kMaxBoundImportEntries;
             ++i, qwPos += bound_import::kSize) {
            // The buffer ended inside the refs. That is an end, not a cut, so pCut stays empty.
            if (!Entry(reader, qwPos))
                return static_cast<std::int32_t>(entries.size());
            if (!charge(qwPos)) {
                // Adds the refs not yet listed, the refused one included: 7 entries listed and i =
                // 1 of 3 refs give 7 + 2 = 9.
                qwClaimed = entries.size() + (nRefs - i);
                break;
            }
            entries.push_back({static_cast<std::uint32_t>(qwPos), true});
        }
        // The break above leaves only the loop over refs; this one ends the walk.
        if (qwClaimed != 0)
            break;
    }
    if (qwClaimed != 0) {
        const CWalkCut cut{pszLimit, static_cast<std::uint32_t>(entries.size()), qwClaimed};
        TraceWalkCut("bound import entries", cut);
        if (pCut != nullptr)
            *pCut = cut;
    }
    return static_cast<std::int32_t>(entries.size());
}

ImagePos GetBoundImportModuleName(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos directory = GetBoundImportDirectory(image);
    auto offset = image.Reader().Field(dwEntry, bound_import::kOffsetModuleName);
    if (!directory || !offset)
        return std::nullopt;
    // Added in 64 bits so that a large offset cannot wrap to a low position: 0xFFFFFFF0 + 0x20
    // would become 0x10 in 32 bits and pass the size test.
    const std::uint64_t qwName = std::uint64_t{*directory} + *offset;
    if (qwName >= image.Reader().Size())
        return std::nullopt;
    return static_cast<std::uint32_t>(qwName);
}
