#pragma once
// The delay-load descriptors of directory 13 and the addresses they hold.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>
#include <vector>

using DelayDescriptorList = std::vector<std::uint32_t>;

// The descriptors as the views list them, walked once: each view of a
// descriptor finds it by index, and a walk per view would read every
// descriptor's thunks and names again.
struct CDelayImportWalk {
    DelayDescriptorList descriptors;
    WalkCut cut;
};

ImagePos GetDelayImportDirectory(const CPeImage& image);
// The descriptors in order up to the all-zero one, the buffer's end (a
// descriptor must fit whole), walk_limits::kMaxDelayImportDescriptors or the
// first whose thunks would pass walk_limits::kMaxDelayImportThunksInDirectory
// or whose names would pass walk_limits::kMaxNameBytesInDirectory: its DLL
// name and each name of its name table, once for each of its two lists that
// shows it.
// -1 while nothing is loaded.
std::int32_t GetDelayImportDescriptors(const CPeImage& image, DelayDescriptorList& descriptors,
                                       WalkCut* pCut = nullptr);
ImagePos GetDelayImportDescriptor(const CPeImage& image, std::int32_t nIndex);
// Attributes bit 0: the descriptor's addresses are RVAs. Old linkers wrote
// virtual addresses and left it clear.
bool HasDelayRvas(const CPeImage& image, std::uint32_t dwDescriptor);
// An old descriptor's address below ImageBase cannot be a virtual address of
// the image: some linkers wrote RVAs there and left Attributes 0, so it is
// read as an RVA where it lies inside the image.
bool IsDelayRvaBelowImageBase(const CPeImage& image, std::uint32_t dwDescriptor,
                              std::uint32_t dwAddress);
// An address field of the descriptor as an RVA (ImageBase taken off for an
// old descriptor's virtual address); none when it is 0 or cannot be one.
std::optional<std::uint32_t> GetDelayFieldRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                              pe::CField field);
// An entry of the name table as the RVA of its hint/name record, by the same rule.
std::optional<std::uint32_t> DelayAddressToRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                               std::uint32_t dwAddress);
// A name table entry (4 or 8 bytes) as the RVA of its hint/name record: an RVA
// in its low 31 bits for PE32+, else by DelayAddressToRva's rule; a PE32+
// descriptor without the RVA bit holds a 64-bit virtual address.
std::optional<std::uint32_t> DelayThunkToRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                             std::uint64_t qwThunk);
