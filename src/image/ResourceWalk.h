#pragma once
// The resource directory's three levels (type, name, language) as one flat
// list in tree order. The walk follows only offsets that lie inside the
// resource section, goes no deeper than three levels, walks each directory
// once, so a directory that points back at itself ends and subdirectories
// shared by many entries are listed once, and stops at
// walk_limits::kMaxResourceEntries. A data entry's content is shown once: for
// the first entry that reaches its bytes; bytes of zero-filled pages for no
// more than walk_limits::kMaxResourceZeroPageBytes of the whole directory.

#include "image/PeImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ResourceLevel : int { Root = 0, Type = 1, Name = 2, Language = 3 };

struct CResourceNode {
    ResourceLevel eLevel = ResourceLevel::Root;
    int nParent = -1;                    // position in the list; -1 for the root
    std::uint32_t dwEntry = 0;           // RVA of the directory entry; 0 for the root
    std::uint32_t dwName = 0;            // the entry's Name field
    std::uint32_t dwOffset = 0;          // the entry's OffsetToData field
    std::optional<std::uint32_t> target; // RVA of what it points at, when inside the section
    std::vector<int> vecChildren;        // positions of the entries of its directory
    // A directory walked, or data bytes shown, for an earlier node: that
    // node's position. This one is not walked, and its content not listed.
    int nShownAt = -1;
    // A data entry beyond kMaxResourceZeroPageBytes: its content is not listed.
    bool bContentCut = false;
    bool IsDirectory() const;
};

struct CResourceRange {
    std::uint32_t dwRoot = 0; // RVA of the root directory: offsets count from here
    std::uint32_t dwEnd = 0;  // one past the last byte the walk may read
    bool Holds(std::uint64_t qwRva, std::uint64_t cb) const;
};

struct CResourceTree {
    CResourceRange range;
    std::vector<CResourceNode> vecNodes; // empty without a resource directory
    WalkCut cut;
    // The data entries whose content kMaxResourceZeroPageBytes cut: those
    // whose content is listed, of all that have their own.
    WalkCut contentCut;
};

CResourceTree WalkResources(const CPeImage& image);

// The text an entry's Name field stands for: its UTF-16 name as UTF-8, or
// none for an id. A name that leaves the section gives kUnreadableName.
inline constexpr const char* kUnreadableName = "-";
std::optional<std::string> ResourceNameText(const CPeImage& image, const CResourceRange& range,
                                            std::uint32_t dwName);
// The id of an entry that has one.
std::optional<std::uint16_t> ResourceId(std::uint32_t dwName);

// The bytes a data entry describes, as far as they lie inside the buffer, and
// whether the entry claims more.
struct CResourceBytes {
    std::uint32_t dwRva = 0;
    std::basic_string_view<std::uint8_t> bytes;
    bool bCut = false;
};
std::optional<CResourceBytes> ResourceData(const CPeImage& image, std::uint32_t dwDataEntry);
