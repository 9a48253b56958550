#pragma once
// VS_VERSIONINFO decoded: where the fixed file information lies, then
// StringFileInfo's keys and values and VarFileInfo's translations in the
// order the resource holds them. Every length is checked against the block
// that holds it: a block whose length lies ends at its parent's end, and one
// shorter than its own head ends the list. Positions are offsets in the
// resource's bytes.

#include "cmn/PeFormat.h"
#include "image/ResourceWalk.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CVersionEntry {
    enum class Kind { String, Translation };
    Kind eKind;
    std::uint64_t qwAt;          // the string's block, or the translation's four bytes
    std::string strKey;          // UTF-8; the table's or the Var block's key
    std::string strTable;        // a string's table ("080404b0"); empty for a translation
    std::string strValue;        // a string's value, UTF-8
    std::uint16_t wLanguage = 0; // a translation's
    std::uint16_t wCodePage = 0;
};

struct CVersionInfo {
    // VS_FIXEDFILEINFO, when the root's value holds one with its signature.
    std::optional<std::uint64_t> qwFixedInfo;
    std::vector<CVersionEntry> vecEntries;
    // The fixed information's DWORDs and the entries passed
    // walk_limits::kMaxResourceTextRows together.
    WalkCut cut;
};

// One per DWORD of VS_FIXEDFILEINFO: what the fixed information counts
// against the limit.
inline constexpr std::uint32_t kFixedFileInfoItems = pe::fixed_file_info::kSize / 4;

CVersionInfo DecodeVersionInfo(const CResourceBytes& data);
