#pragma once
// Where the fields of a PE32 file lie, as the test builder writes them. Kept
// apart from the parser's own constants so that each checks the other.

#include <cstdint>

namespace pe_layout {
// Written little-endian, so the file starts with 4D 5A, "M" first.
inline constexpr std::uint16_t kDosMagic = 0x5A4D;        // "MZ"
inline constexpr std::uint32_t kNtSignature = 0x00004550; // "PE", 0, 0
inline constexpr std::uint32_t kDosHeaderSize = 64;
// The last four bytes of the 64-byte DOS header: 60 + 4 = 64.
inline constexpr std::uint32_t kLfanewOffset = 0x3C;
inline constexpr std::uint32_t kDefaultLfanew = 0x80;

// From the NT headers.
inline constexpr std::uint32_t kFileHeaderOffset = 4;
// The 4-byte signature plus the 20-byte file header.
inline constexpr std::uint32_t kOptionalHeaderOffset = 24;
inline constexpr std::uint32_t kFileHeaderSize = 20;
// 96 bytes of fixed fields plus 16 directory entries of 8 bytes: 96 + 128 = 224.
inline constexpr std::uint32_t kOptionalHeaderSize = 224;
// 24 + 224 = 248; with the default e_lfanew of 128 the table starts at file offset 376.
inline constexpr std::uint32_t kSectionTableOffset = kOptionalHeaderOffset + kOptionalHeaderSize;

inline constexpr std::uint32_t kDataDirectoryCount = 16;
inline constexpr std::uint32_t kDataDirectorySize = 8;
inline constexpr std::uint32_t kSectionHeaderSize = 40;
// A name of exactly 8 characters fills the field and has no terminator.
inline constexpr std::uint32_t kSectionNameSize = 8;

namespace file_header { // from the file header
inline constexpr std::uint32_t kMachine = 0;
inline constexpr std::uint32_t kNumberOfSections = 2;
inline constexpr std::uint32_t kTimeDateStamp = 4;
inline constexpr std::uint32_t kPointerToSymbolTable = 8;
inline constexpr std::uint32_t kNumberOfSymbols = 12;
inline constexpr std::uint32_t kSizeOfOptionalHeader = 16;
inline constexpr std::uint32_t kCharacteristics = 18;
} // namespace file_header

namespace optional_header { // from the optional header
inline constexpr std::uint32_t kMagic = 0;
// One byte, followed by the minor version's byte at 3.
inline constexpr std::uint32_t kMajorLinkerVersion = 2;
inline constexpr std::uint32_t kSizeOfCode = 4;
inline constexpr std::uint32_t kAddressOfEntryPoint = 16;
inline constexpr std::uint32_t kBaseOfCode = 20;
// Four bytes in PE32. PE32+ has no BaseOfData and starts an 8-byte ImageBase at 24 instead.
inline constexpr std::uint32_t kImageBase = 28;
inline constexpr std::uint32_t kSectionAlignment = 32;
inline constexpr std::uint32_t kFileAlignment = 36;
inline constexpr std::uint32_t kMajorOperatingSystemVersion = 40;
inline constexpr std::uint32_t kMajorSubsystemVersion = 48;
inline constexpr std::uint32_t kSizeOfImage = 56;
inline constexpr std::uint32_t kSizeOfHeaders = 60;
inline constexpr std::uint32_t kCheckSum = 64;
inline constexpr std::uint32_t kSubsystem = 68;
inline constexpr std::uint32_t kDllCharacteristics = 70;
// The four stack and heap sizes take 4 bytes each here but 8 in PE32+, which shifts everything
// behind them.
inline constexpr std::uint32_t kSizeOfStackReserve = 72;
inline constexpr std::uint32_t kSizeOfStackCommit = 76;
inline constexpr std::uint32_t kSizeOfHeapReserve = 80;
inline constexpr std::uint32_t kSizeOfHeapCommit = 84;
inline constexpr std::uint32_t kNumberOfRvaAndSizes = 92;
// Entry n lies at 96 + 8 * n: the import entry at 104, the last one, 15, at 216.
inline constexpr std::uint32_t kDataDirectory = 96;
} // namespace optional_header

namespace section_header { // from a section header
inline constexpr std::uint32_t kName = 0;
inline constexpr std::uint32_t kVirtualSize = 8;
inline constexpr std::uint32_t kVirtualAddress = 12;
inline constexpr std::uint32_t kSizeOfRawData = 16;
inline constexpr std::uint32_t kPointerToRawData = 20;
// The 12 bytes between PointerToRawData and this field hold the COFF relocation and line number
// fields.
inline constexpr std::uint32_t kCharacteristics = 36;
} // namespace section_header

// Data directory entries the viewer reads.
inline constexpr int kExportDirectory = 0;
inline constexpr int kImportDirectory = 1;
inline constexpr int kBaseRelocationDirectory = 5;

inline constexpr std::uint32_t kImportDescriptorSize = 20;
inline constexpr std::uint32_t kExportDirectorySize = 40;
inline constexpr std::uint32_t kRelocationBlockHeaderSize = 8;
inline constexpr std::uint32_t kOrdinalFlag = 0x80000000;
inline constexpr std::uint64_t kOrdinalFlag64 = 0x8000000000000000ull;

inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMagicPe32 = 0x010B;
inline constexpr std::uint16_t kMagicPe32Plus = 0x020B;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kLargeAddressAware = 0x0020;
inline constexpr std::uint32_t kOptionalHeader64Size = 240;

// PE32+: where the 64-bit optional header differs from the 32-bit one.
namespace optional_header64 {
inline constexpr std::uint32_t kImageBase = 24; // 8 bytes; there is no BaseOfData
inline constexpr std::uint32_t kSizeOfStackReserve = 72;
inline constexpr std::uint32_t kSizeOfStackCommit = 80;
inline constexpr std::uint32_t kSizeOfHeapReserve = 88;
inline constexpr std::uint32_t kSizeOfHeapCommit = 96;
inline constexpr std::uint32_t kLoaderFlags = 104;
inline constexpr std::uint32_t kNumberOfRvaAndSizes = 108;
inline constexpr std::uint32_t kDataDirectory = 112;
} // namespace optional_header64
inline constexpr std::uint16_t kExecutableImage = 0x0002;
inline constexpr std::uint16_t k32BitMachine = 0x0100;
inline constexpr std::uint16_t kDll = 0x2000;
inline constexpr std::uint16_t kSubsystemWindowsCui = 3;

// Flags to be combined with OR: readable, executable code is 0x60000020.
inline constexpr std::uint32_t kSectionCode = 0x00000020;
inline constexpr std::uint32_t kSectionInitializedData = 0x00000040;
inline constexpr std::uint32_t kSectionExecute = 0x20000000;
inline constexpr std::uint32_t kSectionRead = 0x40000000;
inline constexpr std::uint32_t kSectionWrite = 0x80000000;
} // namespace pe_layout
