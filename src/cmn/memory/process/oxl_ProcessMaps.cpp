/*
 * Turns the text of a maps listing into sorted regions, then folds those regions into modules.
 * ParseMapsText cuts the text into lines and drops each one whose fields ParseMapsLine rejects.
 * BuildModuleList walks the result once and asks the probe for PE headers where an image may
 * begin. A module's size comes from SizeOfImage or, failing that, from the adjoining mappings of
 * its file. No state outlives a call, but the walk and the gap check both need the regions in
 * address order.
 */
#include "cmn/memory/process/oxl_ProcessMaps.h"

#include "cmn/oxl_PathText.h"
#include "cmn/oxl_WholeNumber.h"

#include <algorithm>
#include <limits>

namespace {
// The kernel names shared anonymous memory as if it were a file.
constexpr std::string_view kSharedAnonymousPath = "/dev/zero (deleted)";
// System V shared memory also appears with a leading slash, so the slash alone does not prove that
// a region has a file.
constexpr std::string_view kSysVSharedMemoryPrefix = "/SYSV";
// Stands in for a page size of 0, which would otherwise be a divisor in ImageSizeInMemory.
constexpr std::uint64_t kDefaultPageSize = 4096;
constexpr std::string_view kDeletedMark = " (deleted)";

bool ParseNumber(std::string_view text, int nBase, std::uint64_t& qwValue) {
    return ParseWholeNumber(text, nBase, qwValue);
}

// The next blank-separated field; rest is left just after it.
std::string_view TakeField(std::string_view& rest) {
    // A line that ends early yields empty fields, and the checks in ParseMapsLine refuse an empty
    // range, permission, offset, device or inode.
    std::size_t nBegin = rest.find_first_not_of(' ');
    if (nBegin == std::string_view::npos) {
        rest = {};
        return {};
    }
    std::size_t nEnd = rest.find(' ', nBegin);
    std::string_view field = rest.substr(
        nBegin, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nBegin);
    rest = nEnd == std::string_view::npos ? std::string_view() : rest.substr(nEnd);
    return field;
}

bool ParsePermissions(std::string_view perms, MapsRegion& region) {
    // Each place takes only its own letter or '-', and the last must be 'p' or 's', so a shifted
    // field cannot pass as permissions.
    if (perms.size() != 4 || (perms[0] != 'r' && perms[0] != '-') ||
        (perms[1] != 'w' && perms[1] != '-') || (perms[2] != 'x' && perms[2] != '-') ||
        (perms[3] != 'p' && perms[3] != 's'))
        return false;
    region.m_bRead = perms[0] == 'r';
    region.m_bWrite = perms[1] == 'w';
    region.m_bExecute = perms[2] == 'x';
    region.m_bShared = perms[3] == 's';
    return true;
}

// "start-end perms offset major:minor inode   path"; the path may hold blanks.
std::optional<MapsRegion> ParseMapsLine(std::string_view line) {
    MapsRegion region;
    std::string_view rest = line;
    std::string_view range = TakeField(rest);
    // "1000-3000" gives start 0x1000 and end 0x3000. The end is exclusive, so an end equal to or
    // below the start is refused and every region holds at least one byte.
    std::size_t nDash = range.find('-');
    if (nDash == std::string_view::npos ||
        !ParseNumber(range.substr(0, nDash), 16, region.m_qwStart) ||
        !ParseNumber(range.substr(nDash + 1), 16, region.m_qwEnd) ||
        region.m_qwEnd <= region.m_qwStart)
        return std::nullopt;
    if (!ParsePermissions(TakeField(rest), region) ||
        !ParseNumber(TakeField(rest), 16, region.m_qwOffset))
        return std::nullopt;
    std::string_view device = TakeField(rest);
    if (device.find(':') == std::string_view::npos)
        return std::nullopt;
    region.m_strDevice = std::string(device);
    if (!ParseNumber(TakeField(rest), 10, region.m_qwInode))
        return std::nullopt;
    // The path is the whole remainder rather than one more field, because TakeField would cut it
    // at its first blank.
    std::size_t nPath = rest.find_first_not_of(' ');
    if (nPath != std::string_view::npos)
        region.m_strPath = std::string(rest.substr(nPath));
    // Shared anonymous memory keeps its name: it never was a file.
    if (IsFileRegion(region))
        region.m_bDeleted = StripDeletedMark(region.m_strPath);
    return region;
}

// An inode number is unique only within its device, so both are compared, along with the path and
// the deleted mark.
bool IsSameFile(const MapsRegion& a, const MapsRegion& b) {
    return a.m_qwInode == b.m_qwInode && a.m_strDevice == b.m_strDevice &&
           a.m_strPath == b.m_strPath && a.m_bDeleted == b.m_bDeleted;
}

bool CanStartModule(const MapsRegion& region) {
    return IsFileRegion(region) && !IsSharedDataFile(region);
}

// True when [first's start, qwEnd) is mapped without a gap and holds no region
// of another file. Under Wine most sections are anonymous mappings.
bool IsImageRangeClean(const MapsRegionList& regions, std::size_t nFirst, std::uint64_t qwEnd) {
    const MapsRegion& first = regions[nFirst];
    // qwCovered is the end of the gapless stretch so far. With regions 0x1000-0x2000 and
    // 0x2000-0x5000 and qwEnd 0x5000 it moves to 0x2000, then 0x5000, and the range passes. If the
    // second region began at 0x3000, that would lie past 0x2000 and fail.
    std::uint64_t qwCovered = first.m_qwStart;
    for (std::size_t i = nFirst; i < regions.size() && qwCovered < qwEnd; ++i) {
        const MapsRegion& region = regions[i];
        if (region.m_qwStart > qwCovered)
            return false;
        if (IsFileRegion(region) && !IsSameFile(region, first))
            return false;
        qwCovered = std::max(qwCovered, region.m_qwEnd);
    }
    return qwCovered >= qwEnd;
}

// The bytes SizeOfImage takes in memory when the range is clean; none otherwise.
std::optional<std::uint64_t> ImageSizeInMemory(const MapsRegionList& regions, std::size_t nFirst,
                                               const ImageHeaderInfo& header,
                                               std::uint64_t qwPageSize) {
    if (header.m_dwSizeOfImage == 0)
        return std::nullopt;
    // Rounds up to whole pages: 0x5200 with pages of 0x1000 becomes 0x61FF / 0x1000 = 6 pages, or
    // 0x6000. Widening to 64 bits first keeps the sum from wrapping for sizes near 4 GiB.
    std::uint64_t qwSize =
        (std::uint64_t{header.m_dwSizeOfImage} + qwPageSize - 1) / qwPageSize * qwPageSize;
    std::uint64_t qwStart = regions[nFirst].m_qwStart;
    // Compared by subtraction because qwStart + qwSize could wrap to a small end, which
    // IsImageRangeClean would accept at once.
    if (qwSize > std::numeric_limits<std::uint64_t>::max() - qwStart ||
        !IsImageRangeClean(regions, nFirst, qwStart + qwSize))
        return std::nullopt;
    return qwSize;
}

ModuleEntry MakeModule(const MapsRegion& region, std::uint64_t qwSize) {
    ModuleEntry module;
    module.m_strExePath = region.m_strPath;
    module.m_strModule = FileNameOfPath(region.m_strPath);
    module.m_qwBaseAddress = region.m_qwStart;
    module.m_qwSize = qwSize;
    module.m_bFileDeleted = region.m_bDeleted;
    return module;
}
} // namespace

bool StripDeletedMark(std::string& strPath) {
    // A path that consists of nothing but the mark is left whole, so stripping never produces an
    // empty path.
    if (strPath.size() <= kDeletedMark.size() || !strPath.ends_with(kDeletedMark))
        return false;
    strPath.resize(strPath.size() - kDeletedMark.size());
    return true;
}

MapsRegionList ParseMapsText(std::string_view text) {
    MapsRegionList regions;
    while (!text.empty()) {
        std::size_t nLineEnd = text.find('\n');
        std::string_view line = text.substr(0, nLineEnd);
        // A last line without a line end is still parsed; the text then becomes empty and the loop
        // stops.
        text = nLineEnd == std::string_view::npos ? std::string_view() : text.substr(nLineEnd + 1);
        if (auto region = ParseMapsLine(line))
            regions.push_back(std::move(*region));
    }
    // The kernel writes them in order already; the module walk relies on it.
    std::stable_sort(regions.begin(), regions.end(), [](const MapsRegion& a, const MapsRegion& b) {
        return a.m_qwStart < b.m_qwStart;
    });
    return regions;
}

bool IsFileRegion(const MapsRegion& region) {
    const std::string& strPath = region.m_strPath;
    return !strPath.empty() && strPath[0] == '/' && strPath != kSharedAnonymousPath &&
           !strPath.starts_with(kSysVSharedMemoryPrefix);
}

bool IsSharedDataFile(const MapsRegion& region) {
    // A shared mapping that is writable does not match, so it can still start a module.
    return region.m_bShared && !region.m_bWrite && IsFileRegion(region);
}

ModEntryList BuildModuleList(const MapsRegionList& regions, const ImageHeaderProbe& probe,
                             std::uint64_t qwPageSize) {
    if (qwPageSize == 0)
        qwPageSize = kDefaultPageSize;
    ModEntryList modules;
    // Regions below this address belong to the module emitted last.
    std::uint64_t qwClaimedEnd = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const MapsRegion& region = regions[i];
        // Skipping claimed regions keeps the later sections of an image from being listed as
        // modules of their own.
        if (region.m_qwStart < qwClaimedEnd || !CanStartModule(region))
            continue;
        // Without a probe no region is treated as a PE image, and every module gets its size from
        // the walk below.
        if (!region.m_bShared && region.m_qwOffset == 0 && probe) {
            std::optional<ImageHeaderInfo> header = probe(region);
            std::optional<std::uint64_t> qwImageSize =
                header ? ImageSizeInMemory(regions, i, *header, qwPageSize) : std::nullopt;
            if (qwImageSize) {
                ModuleEntry module = MakeModule(region, *qwImageSize);
                module.m_bPeImage = true;
                module.m_wCharacteristics = header->m_wCharacteristics;
                modules.push_back(std::move(module));
                qwClaimedEnd = region.m_qwStart + *qwImageSize;
                continue;
            }
        }
        // Also reached when the headers are missing or their range is not clean. Mappings
        // 0x1000-0x2000 and 0x2000-0x5000 of one file give a size of 0x4000; after a gap the same
        // file starts another module.
        std::uint64_t qwEnd = region.m_qwEnd;
        for (std::size_t j = i + 1; j < regions.size() && regions[j].m_qwStart == qwEnd &&
                                    CanStartModule(regions[j]) && IsSameFile(regions[j], region);
             ++j)
            qwEnd = regions[j].m_qwEnd;
        modules.push_back(MakeModule(region, qwEnd - region.m_qwStart));
        qwClaimedEnd = qwEnd;
    }
    return modules;
}
