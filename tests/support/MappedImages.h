#pragma once
// Images that break the views' rules but that the system's image mapping
// loads, and the few shapes near them that it refuses: one builder each, for
// the loader's tests and the broken-image table alike.

#include "PeBuilder.h"

#include <cstdint>

namespace mapped_images {
// The section that only the system's reading of the headers places.
inline constexpr std::uint32_t kMappedRva = 0x2000;
inline constexpr std::uint32_t kMappedRawOffset = 0x1000;
inline constexpr std::uint32_t kMappedSize = 0x200;
inline constexpr std::uint8_t kMappedByte = 0x5A;
// Where the views' section lies, whose raw data are far past the file's end.
inline constexpr std::uint32_t kViewsSectionRva = 0x1000;
// As small as images that run.
inline constexpr std::uint32_t kTinyFileSize = 97;

// The system reads the section table wSizeOfOptionalHeader bytes behind the
// file header and finds the mapped section there; the views read it 224
// bytes into the optional header and find a section whose raw data lie far
// past the file's end.
CPeBuilder SectionTableAfterOptionalHeader(std::uint16_t wSizeOfOptionalHeader);

// kTinyFileSize bytes: e_lfanew 4 puts the NT headers over the DOS header,
// where e_lfanew is also SectionAlignment; both alignments are 4, and the
// optional header and the section table run past the file's end.
CPeBuilder TinyImage(std::uint32_t dwSizeOfImage);

// The mapped section's raw data at kMappedRawOffset, under the alignments given.
CPeBuilder AlignedImage(std::uint32_t dwSectionAlignment, std::uint32_t dwFileAlignment);

// One section at 0x1000, the file cut after cbFile bytes.
CPeBuilder HeadersCutAt(std::uint32_t cbFile);

// Two sections, 0x200 bytes at 0x1000 and 0x1000 at 0x2000, the second one's
// raw data the file's last bytes; one of them claims a SizeOfRawData of 1 MiB.
enum class RawDataClaim {
    FirstCutByItsExtent,  // the first one: what its extent copies is in the file
    SecondCutByTheImage,  // the second one: the image ends within the file
    SecondBeyondTheImage, // the second one, lying past SizeOfImage: nothing copied
    SecondPastTheFile,    // the second one: its extent runs past the file's end
};
CPeBuilder RawDataPastTheFile(RawDataClaim eClaim);
} // namespace mapped_images
