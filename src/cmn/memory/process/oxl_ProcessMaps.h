#pragma once
// The text of /proc/PID/maps turned into regions, and the regions into the
// modules of the process. Both are pure functions, so any layout can be tried.

#include "cmn/memory/process/oxl_Process.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Takes the kernel's " (deleted)" mark off the end of a mapped file's or an
// executable link's path; true when there was one.
bool StripDeletedMark(std::string& strPath);

struct MapsRegion {
    std::uint64_t m_qwStart = 0;
    std::uint64_t m_qwEnd = 0; // one past the last byte
    std::uint64_t m_qwOffset = 0;
    std::uint64_t m_qwInode = 0;
    std::string m_strDevice; // "major:minor"
    std::string m_strPath;   // empty for anonymous memory; without the " (deleted)" mark
    bool m_bDeleted = false; // the kernel marked the file " (deleted)"
    bool m_bRead = false;
    bool m_bWrite = false;
    bool m_bExecute = false;
    bool m_bShared = false;
};

using MapsRegionList = std::vector<MapsRegion>;

// What the PE headers at the start of a mapping say about the image.
struct ImageHeaderInfo {
    std::uint32_t m_dwSizeOfImage = 0;
    std::uint16_t m_wCharacteristics = 0;
};

// Reads the PE headers at the start of a region; none when they are not there.
using ImageHeaderProbe = std::function<std::optional<ImageHeaderInfo>(const MapsRegion&)>;

// The well-formed lines of a maps text, in address order; others are skipped.
MapsRegionList ParseMapsText(std::string_view text);

// A region backed by a file, not by anonymous or shared anonymous memory.
bool IsFileRegion(const MapsRegion& region);
// Wine maps its .nls tables and the apiset schema shared and read-only: data,
// never a module.
bool IsSharedDataFile(const MapsRegion& region);

// One module per mapped file in address order. A private mapping at file offset
// 0 that the probe finds PE headers in spans SizeOfImage rounded up to
// qwPageSize, when that range is mapped without a gap and holds no other file;
// any other file spans its contiguous mappings.
ModEntryList BuildModuleList(const MapsRegionList& regions, const ImageHeaderProbe& probe,
                             std::uint64_t qwPageSize);
