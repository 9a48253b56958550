#pragma once
// Where every field of the 32-bit PE format lies: per structure its size and
// each field's offset from the structure's start and width in bytes. No other
// file writes a field's position; the reads take it from here. The header
// depends on nothing, so the process probe below image/ reads through it too.

#include <cstdint>

namespace pe {
// One field of a structure: where it lies and how many bytes it holds.
struct CField {
    std::uint32_t dwOffset;
    std::uint32_t cbWidth;
};

// The end of a field: where the next one may start.
constexpr std::uint32_t FieldEnd(CField field) {
    return field.dwOffset + field.cbWidth;
}

// A field of a structure that is itself a field of an outer one, as a field
// of the outer structure.
constexpr CField Within(CField outer, CField inner) {
    return {outer.dwOffset + inner.dwOffset, inner.cbWidth};
}

inline constexpr std::uint16_t kDosSignature = 0x5A4D;    // "MZ"
inline constexpr std::uint32_t kNtSignature = 0x00004550; // "PE", 0, 0

namespace dos_header {
inline constexpr std::uint32_t kSize = 64;
inline constexpr CField kMagic{0, 2};
inline constexpr CField kCblp{2, 2};
inline constexpr CField kCp{4, 2};
inline constexpr CField kCrlc{6, 2};
inline constexpr CField kCparhdr{8, 2};
inline constexpr CField kMinalloc{10, 2};
inline constexpr CField kMaxalloc{12, 2};
inline constexpr CField kSs{14, 2};
inline constexpr CField kSp{16, 2};
inline constexpr CField kCsum{18, 2};
inline constexpr CField kIp{20, 2};
inline constexpr CField kCs{22, 2};
inline constexpr CField kLfarlc{24, 2};
inline constexpr CField kOvno{26, 2};
inline constexpr CField kRes{28, 8};
inline constexpr CField kOemid{36, 2};
inline constexpr CField kOeminfo{38, 2};
inline constexpr CField kRes2{40, 20};
inline constexpr CField kLfanew{60, 4};
static_assert(FieldEnd(kLfanew) == kSize);
} // namespace dos_header

namespace file_header {
inline constexpr std::uint32_t kSize = 20;
inline constexpr CField kMachine{0, 2};
inline constexpr CField kNumberOfSections{2, 2};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kPointerToSymbolTable{8, 4};
inline constexpr CField kNumberOfSymbols{12, 4};
inline constexpr CField kSizeOfOptionalHeader{16, 2};
inline constexpr CField kCharacteristics{18, 2};
static_assert(FieldEnd(kCharacteristics) == kSize);
} // namespace file_header

namespace data_directory {
inline constexpr std::uint32_t kSize = 8;
inline constexpr std::uint32_t kCount = 16;
inline constexpr CField kVirtualAddress{0, 4};
inline constexpr CField kDirectorySize{4, 4}; // the field named Size
// Entries of the array the viewer reads.
inline constexpr int kExport = 0;
inline constexpr int kImport = 1;
inline constexpr int kBaseReloc = 5;
} // namespace data_directory

// The PE32 layout, whatever Magic claims.
namespace optional_header {
inline constexpr std::uint32_t kSize = 224;
inline constexpr CField kMagic{0, 2};
inline constexpr CField kMajorLinkerVersion{2, 1};
inline constexpr CField kMinorLinkerVersion{3, 1};
inline constexpr CField kSizeOfCode{4, 4};
inline constexpr CField kSizeOfInitializedData{8, 4};
inline constexpr CField kSizeOfUninitializedData{12, 4};
inline constexpr CField kAddressOfEntryPoint{16, 4};
inline constexpr CField kBaseOfCode{20, 4};
inline constexpr CField kBaseOfData{24, 4};
inline constexpr CField kImageBase{28, 4};
inline constexpr CField kSectionAlignment{32, 4};
inline constexpr CField kFileAlignment{36, 4};
inline constexpr CField kMajorOperatingSystemVersion{40, 2};
inline constexpr CField kMinorOperatingSystemVersion{42, 2};
inline constexpr CField kMajorImageVersion{44, 2};
inline constexpr CField kMinorImageVersion{46, 2};
inline constexpr CField kMajorSubsystemVersion{48, 2};
inline constexpr CField kMinorSubsystemVersion{50, 2};
inline constexpr CField kWin32VersionValue{52, 4};
inline constexpr CField kSizeOfImage{56, 4};
inline constexpr CField kSizeOfHeaders{60, 4};
inline constexpr CField kCheckSum{64, 4};
inline constexpr CField kSubsystem{68, 2};
inline constexpr CField kDllCharacteristics{70, 2};
inline constexpr CField kSizeOfStackReserve{72, 4};
inline constexpr CField kSizeOfStackCommit{76, 4};
inline constexpr CField kSizeOfHeapReserve{80, 4};
inline constexpr CField kSizeOfHeapCommit{84, 4};
inline constexpr CField kLoaderFlags{88, 4};
inline constexpr CField kNumberOfRvaAndSizes{92, 4};
inline constexpr CField kDataDirectory{96, data_directory::kSize* data_directory::kCount};
static_assert(FieldEnd(kDataDirectory) == kSize);
} // namespace optional_header

namespace nt_headers {
inline constexpr CField kSignature{0, 4};
inline constexpr CField kFileHeader{4, file_header::kSize};
inline constexpr CField kOptionalHeader{FieldEnd(kFileHeader), optional_header::kSize};
// The section table follows the 32-bit optional header.
inline constexpr std::uint32_t kSize = FieldEnd(kOptionalHeader);
} // namespace nt_headers

namespace section_header {
inline constexpr std::uint32_t kSize = 40;
inline constexpr CField kName{0, 8};
inline constexpr CField kVirtualSize{8, 4};
inline constexpr CField kVirtualAddress{12, 4};
inline constexpr CField kSizeOfRawData{16, 4};
inline constexpr CField kPointerToRawData{20, 4};
inline constexpr CField kPointerToRelocations{24, 4};
inline constexpr CField kPointerToLinenumbers{28, 4};
inline constexpr CField kNumberOfRelocations{32, 2};
inline constexpr CField kNumberOfLinenumbers{34, 2};
inline constexpr CField kCharacteristics{36, 4};
static_assert(FieldEnd(kCharacteristics) == kSize);
} // namespace section_header

namespace import_descriptor {
inline constexpr std::uint32_t kSize = 20;
inline constexpr CField kOriginalFirstThunk{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kForwarderChain{8, 4};
inline constexpr CField kName{12, 4};
inline constexpr CField kFirstThunk{16, 4};
static_assert(FieldEnd(kFirstThunk) == kSize);
} // namespace import_descriptor

// One entry of a thunk array: an ordinal with the high bit set, else the RVA
// of a hint/name record.
namespace thunk {
inline constexpr std::uint32_t kSize = 4;
inline constexpr std::uint32_t kOrdinalFlag = 0x80000000u;
} // namespace thunk

namespace hint_name {
inline constexpr CField kHint{0, 2};
// The zero-terminated name follows the hint.
inline constexpr std::uint32_t kNameOffset = FieldEnd(kHint);
} // namespace hint_name

namespace export_directory {
inline constexpr std::uint32_t kSize = 40;
inline constexpr CField kCharacteristics{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kMajorVersion{8, 2};
inline constexpr CField kMinorVersion{10, 2};
inline constexpr CField kName{12, 4};
inline constexpr CField kBase{16, 4};
inline constexpr CField kNumberOfFunctions{20, 4};
inline constexpr CField kNumberOfNames{24, 4};
inline constexpr CField kAddressOfFunctions{28, 4};
inline constexpr CField kAddressOfNames{32, 4};
inline constexpr CField kAddressOfNameOrdinals{36, 4};
static_assert(FieldEnd(kAddressOfNameOrdinals) == kSize);
// Entries of the three arrays the directory points at.
inline constexpr std::uint32_t kFunctionSize = 4;
inline constexpr std::uint32_t kNameSize = 4;
inline constexpr std::uint32_t kNameOrdinalSize = 2;
} // namespace export_directory

namespace relocation_block {
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr CField kVirtualAddress{0, 4};
inline constexpr CField kSizeOfBlock{4, 4};
// The first of the 16-bit entries behind the header.
inline constexpr CField kTypeOffset{kHeaderSize, 2};
// An entry: the type in its high 4 bits, the offset in the page in the low 12.
inline constexpr std::uint32_t kEntrySize = 2;
inline constexpr unsigned kTypeShift = 12;
inline constexpr std::uint32_t kOffsetMask = 0x0FFF;
} // namespace relocation_block
} // namespace pe
