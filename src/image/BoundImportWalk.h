#pragma once
// The bound import directory (directory 11): descriptors, each followed by
// its forwarder refs, module names at offsets from the directory's start.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <vector>

struct CBoundImportEntry {
    std::uint32_t dwPos; // of the 8-byte descriptor or forwarder ref
    bool bForwarder;     // a forwarder ref of the descriptor before it
};

ImagePos GetBoundImportDirectory(const CPeImage& image);
// Descriptors and refs in order, up to the all-zero descriptor, the buffer's
// end (an entry must fit whole) or walk_limits::kMaxBoundImportEntries; past
// the file's bytes, walk_limits::kMaxBoundImportZeroPageEntries of them at
// most, and up to the entry whose module name would pass
// walk_limits::kMaxNameBytesInDirectory; a cut told through pCut. -1 while
// nothing is loaded.
std::int32_t GetBoundImportEntries(const CPeImage& image, std::vector<CBoundImportEntry>& entries,
                                   WalkCut* pCut = nullptr);
// The position of an entry's module name: the directory's start plus its
// OffsetModuleName; none when that lies outside the buffer.
ImagePos GetBoundImportModuleName(const CPeImage& image, std::uint32_t dwEntry);
