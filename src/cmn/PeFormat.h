#pragma once
// Where every field of the PE32 and PE32+ formats lies: per structure its size and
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

inline constexpr std::uint16_t kDosSignature = 0x5A4D; // "MZ"
// The one machine whose exception table the viewer decodes.
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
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
inline constexpr int kResource = 2;
inline constexpr int kException = 3;
// Its VirtualAddress is a file offset: the table is not mapped.
inline constexpr int kSecurity = 4;
inline constexpr int kComDescriptor = 14;
inline constexpr int kDebug = 6;
inline constexpr int kTls = 9;
inline constexpr int kLoadConfig = 10;
inline constexpr int kBoundImport = 11;
inline constexpr int kDelayImport = 13;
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

// IMAGE_OPTIONAL_HEADER64, for Magic 0x020B: no BaseOfData, ImageBase and the
// stack and heap sizes 8 bytes wide, the rest as in PE32.
namespace optional_header64 {
inline constexpr std::uint32_t kSize = 240;
inline constexpr CField kMagic{0, 2};
inline constexpr CField kMajorLinkerVersion{2, 1};
inline constexpr CField kMinorLinkerVersion{3, 1};
inline constexpr CField kSizeOfCode{4, 4};
inline constexpr CField kSizeOfInitializedData{8, 4};
inline constexpr CField kSizeOfUninitializedData{12, 4};
inline constexpr CField kAddressOfEntryPoint{16, 4};
inline constexpr CField kBaseOfCode{20, 4};
inline constexpr CField kImageBase{24, 8};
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
inline constexpr CField kSizeOfStackReserve{72, 8};
inline constexpr CField kSizeOfStackCommit{80, 8};
inline constexpr CField kSizeOfHeapReserve{88, 8};
inline constexpr CField kSizeOfHeapCommit{96, 8};
inline constexpr CField kLoaderFlags{104, 4};
inline constexpr CField kNumberOfRvaAndSizes{108, 4};
inline constexpr CField kDataDirectory{112, data_directory::kSize* data_directory::kCount};
static_assert(FieldEnd(kDataDirectory) == kSize);
// The fields the loader reads before it knows the form lie alike in both.
static_assert(kSizeOfImage.dwOffset == optional_header::kSizeOfImage.dwOffset);
static_assert(kSectionAlignment.dwOffset == optional_header::kSectionAlignment.dwOffset);
} // namespace optional_header64

// The Magic of each optional header form.
inline constexpr std::uint16_t kMagicPe32 = 0x010B;
inline constexpr std::uint16_t kMagicPe32Plus = 0x020B;

namespace nt_headers {
inline constexpr CField kSignature{0, 4};
inline constexpr CField kFileHeader{4, file_header::kSize};
inline constexpr CField kOptionalHeader{FieldEnd(kFileHeader), optional_header::kSize};
// The section table follows the 32-bit optional header.
inline constexpr std::uint32_t kSize = FieldEnd(kOptionalHeader);
// IMAGE_NT_HEADERS64: the same signature and file header, the 64-bit optional header.
inline constexpr CField kOptionalHeader64{FieldEnd(kFileHeader), optional_header64::kSize};
inline constexpr std::uint32_t kSize64 = FieldEnd(kOptionalHeader64);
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

// IMAGE_THUNK_DATA64: the ordinal flag is bit 63; a hint/name record's RVA is
// the low 31 bits.
namespace thunk64 {
inline constexpr std::uint32_t kSize = 8;
inline constexpr std::uint64_t kOrdinalFlag = 0x8000000000000000ull;
inline constexpr std::uint64_t kNameRvaMask = 0x7FFFFFFFull;
} // namespace thunk64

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
// IMAGE_REL_BASED_DIR64: the 8-byte address of a PE32+ image.
inline constexpr std::uint16_t kTypeDir64 = 10;
} // namespace relocation_block
// The x64 exception table (directory 3): one RUNTIME_FUNCTION per function
// with a frame, naming its code range and its UNWIND_INFO.
namespace runtime_function {
inline constexpr std::uint32_t kSize = 12;
inline constexpr CField kBeginAddress{0, 4};
inline constexpr CField kEndAddress{4, 4};
inline constexpr CField kUnwindInfoAddress{8, 4};
static_assert(FieldEnd(kUnwindInfoAddress) == kSize);
} // namespace runtime_function

// The head of UNWIND_INFO: version in the low 3 bits and flags in the high 5
// of its first byte; frame register in the low 4 bits of its fourth, the
// frame offset (in units of 16 bytes) in the high 4.
namespace unwind_info {
inline constexpr std::uint32_t kHeaderSize = 4;
inline constexpr CField kVersionAndFlags{0, 1};
inline constexpr CField kSizeOfProlog{1, 1};
inline constexpr CField kCountOfCodes{2, 1};
inline constexpr CField kFrameRegisterAndOffset{3, 1};
static_assert(FieldEnd(kFrameRegisterAndOffset) == kHeaderSize);
inline constexpr std::uint32_t kVersionMask = 0x07;
inline constexpr unsigned kFlagsShift = 3;
inline constexpr std::uint32_t kFrameRegisterMask = 0x0F;
inline constexpr unsigned kFrameOffsetShift = 4;
inline constexpr std::uint32_t kFrameOffsetScale = 16;
inline constexpr std::uint32_t kFlagExceptionHandler = 0x1;
inline constexpr std::uint32_t kFlagTerminationHandler = 0x2;
inline constexpr std::uint32_t kFlagChainInfo = 0x4;
} // namespace unwind_info

// ImgDelayDescr. Attributes bit 0 says the addresses are RVAs; without it they
// are virtual addresses, as old linkers wrote them.
namespace delay_descriptor {
inline constexpr std::uint32_t kSize = 32;
inline constexpr CField kAttributes{0, 4};
inline constexpr CField kDllNameRva{4, 4};
inline constexpr CField kModuleHandleRva{8, 4};
inline constexpr CField kImportAddressTableRva{12, 4};
inline constexpr CField kImportNameTableRva{16, 4};
inline constexpr CField kBoundImportAddressTableRva{20, 4};
inline constexpr CField kUnloadInformationTableRva{24, 4};
inline constexpr CField kTimeDateStamp{28, 4};
static_assert(FieldEnd(kTimeDateStamp) == kSize);
inline constexpr std::uint32_t kAttributeRva = 0x1;
} // namespace delay_descriptor

// IMAGE_BOUND_IMPORT_DESCRIPTOR and IMAGE_BOUND_FORWARDER_REF: the same
// layout, a descriptor counting the refs behind it where a ref is reserved.
namespace bound_import {
inline constexpr std::uint32_t kSize = 8;
inline constexpr CField kTimeDateStamp{0, 4};
inline constexpr CField kOffsetModuleName{4, 2};
inline constexpr CField kNumberOfModuleForwarderRefs{6, 2};
inline constexpr CField kReserved{6, 2};
static_assert(FieldEnd(kNumberOfModuleForwarderRefs) == kSize);
} // namespace bound_import

// IMAGE_TLS_DIRECTORY32; its addresses are virtual addresses.
namespace tls_directory {
inline constexpr std::uint32_t kSize = 24;
inline constexpr CField kStartAddressOfRawData{0, 4};
inline constexpr CField kEndAddressOfRawData{4, 4};
inline constexpr CField kAddressOfIndex{8, 4};
inline constexpr CField kAddressOfCallBacks{12, 4};
inline constexpr CField kSizeOfZeroFill{16, 4};
inline constexpr CField kCharacteristics{20, 4};
static_assert(FieldEnd(kCharacteristics) == kSize);
inline constexpr std::uint32_t kCallbackSize = 4;
} // namespace tls_directory

// IMAGE_TLS_DIRECTORY64: 64-bit virtual addresses, callbacks among them.
namespace tls_directory64 {
inline constexpr std::uint32_t kSize = 40;
inline constexpr CField kStartAddressOfRawData{0, 8};
inline constexpr CField kEndAddressOfRawData{8, 8};
inline constexpr CField kAddressOfIndex{16, 8};
inline constexpr CField kAddressOfCallBacks{24, 8};
inline constexpr CField kSizeOfZeroFill{32, 4};
inline constexpr CField kCharacteristics{36, 4};
static_assert(FieldEnd(kCharacteristics) == kSize);
inline constexpr std::uint32_t kCallbackSize = 8;
} // namespace tls_directory64

namespace debug_directory {
inline constexpr std::uint32_t kSize = 28;
inline constexpr CField kCharacteristics{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kMajorVersion{8, 2};
inline constexpr CField kMinorVersion{10, 2};
inline constexpr CField kType{12, 4};
inline constexpr CField kSizeOfData{16, 4};
inline constexpr CField kAddressOfRawData{20, 4};
inline constexpr CField kPointerToRawData{24, 4};
static_assert(FieldEnd(kPointerToRawData) == kSize);
inline constexpr std::uint32_t kTypeCodeView = 2;
} // namespace debug_directory

// The CodeView records a CODEVIEW entry points to, told apart by their signature.
namespace codeview {
inline constexpr CField kSignature{0, 4};
inline constexpr std::uint32_t kRsdsSignature = 0x53445352; // "RSDS"
inline constexpr std::uint32_t kNb10Signature = 0x3031424E; // "NB10"
namespace rsds {
inline constexpr CField kGuid{4, 16};
inline constexpr CField kAge{20, 4};
inline constexpr std::uint32_t kPathOffset = FieldEnd(kAge);
} // namespace rsds
namespace nb10 {
inline constexpr CField kOffset{4, 4};
inline constexpr CField kSignature{8, 4};
inline constexpr CField kAge{12, 4};
inline constexpr std::uint32_t kPathOffset = FieldEnd(kAge);
} // namespace nb10
} // namespace codeview

// IMAGE_LOAD_CONFIG_DIRECTORY32 as the newest linkers write it; each linker
// version appended fields, and Size says how many a file has.
namespace load_config {
inline constexpr CField kSize{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kMajorVersion{8, 2};
inline constexpr CField kMinorVersion{10, 2};
inline constexpr CField kGlobalFlagsClear{12, 4};
inline constexpr CField kGlobalFlagsSet{16, 4};
inline constexpr CField kCriticalSectionDefaultTimeout{20, 4};
inline constexpr CField kDeCommitFreeBlockThreshold{24, 4};
inline constexpr CField kDeCommitTotalFreeThreshold{28, 4};
inline constexpr CField kLockPrefixTable{32, 4};
inline constexpr CField kMaximumAllocationSize{36, 4};
inline constexpr CField kVirtualMemoryThreshold{40, 4};
inline constexpr CField kProcessHeapFlags{44, 4};
inline constexpr CField kProcessAffinityMask{48, 4};
inline constexpr CField kCSDVersion{52, 2};
inline constexpr CField kDependentLoadFlags{54, 2};
inline constexpr CField kEditList{56, 4};
inline constexpr CField kSecurityCookie{60, 4};
inline constexpr CField kSEHandlerTable{64, 4};
inline constexpr CField kSEHandlerCount{68, 4};
inline constexpr CField kGuardCFCheckFunctionPointer{72, 4};
inline constexpr CField kGuardCFDispatchFunctionPointer{76, 4};
inline constexpr CField kGuardCFFunctionTable{80, 4};
inline constexpr CField kGuardCFFunctionCount{84, 4};
inline constexpr CField kGuardFlags{88, 4};
inline constexpr CField kCodeIntegrityFlags{92, 2};
inline constexpr CField kCodeIntegrityCatalog{94, 2};
inline constexpr CField kCodeIntegrityCatalogOffset{96, 4};
inline constexpr CField kCodeIntegrityReserved{100, 4};
inline constexpr CField kGuardAddressTakenIatEntryTable{104, 4};
inline constexpr CField kGuardAddressTakenIatEntryCount{108, 4};
inline constexpr CField kGuardLongJumpTargetTable{112, 4};
inline constexpr CField kGuardLongJumpTargetCount{116, 4};
inline constexpr CField kDynamicValueRelocTable{120, 4};
inline constexpr CField kCHPEMetadataPointer{124, 4};
inline constexpr CField kGuardRFFailureRoutine{128, 4};
inline constexpr CField kGuardRFFailureRoutineFunctionPointer{132, 4};
inline constexpr CField kDynamicValueRelocTableOffset{136, 4};
inline constexpr CField kDynamicValueRelocTableSection{140, 2};
inline constexpr CField kReserved2{142, 2};
inline constexpr CField kGuardRFVerifyStackPointerFunctionPointer{144, 4};
inline constexpr CField kHotPatchTableOffset{148, 4};
inline constexpr CField kReserved3{152, 4};
inline constexpr CField kEnclaveConfigurationPointer{156, 4};
inline constexpr CField kVolatileMetadataPointer{160, 4};
inline constexpr CField kGuardEHContinuationTable{164, 4};
inline constexpr CField kGuardEHContinuationCount{168, 4};
inline constexpr CField kGuardXFGCheckFunctionPointer{172, 4};
inline constexpr CField kGuardXFGDispatchFunctionPointer{176, 4};
inline constexpr CField kGuardXFGTableDispatchFunctionPointer{180, 4};
inline constexpr CField kCastGuardOsDeterminedFailureMode{184, 4};
inline constexpr CField kGuardMemcpyFunctionPointer{188, 4};
inline constexpr std::uint32_t kKnownSize = FieldEnd(kGuardMemcpyFunctionPointer);
static_assert(kKnownSize == 192);
inline constexpr std::uint32_t kSafeSehEntrySize = 4;
// GuardFlags bits 28 to 31: the bytes each Guard CF table entry has behind its RVA.
inline constexpr std::uint32_t kGuardTableStrideMask = 0xF0000000;
inline constexpr unsigned kGuardTableStrideShift = 28;
inline constexpr CField kGuardEntryRva{0, 4};
inline constexpr CField kGuardEntryFlags{4, 1};
} // namespace load_config

// IMAGE_LOAD_CONFIG_DIRECTORY64: the same fields, the addresses, counts and
// heap sizes 8 bytes wide. x64 has no SafeSEH table: its two fields are reserved.
namespace load_config64 {
inline constexpr CField kSize{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kMajorVersion{8, 2};
inline constexpr CField kMinorVersion{10, 2};
inline constexpr CField kGlobalFlagsClear{12, 4};
inline constexpr CField kGlobalFlagsSet{16, 4};
inline constexpr CField kCriticalSectionDefaultTimeout{20, 4};
inline constexpr CField kDeCommitFreeBlockThreshold{24, 8};
inline constexpr CField kDeCommitTotalFreeThreshold{32, 8};
inline constexpr CField kLockPrefixTable{40, 8};
inline constexpr CField kMaximumAllocationSize{48, 8};
inline constexpr CField kVirtualMemoryThreshold{56, 8};
inline constexpr CField kProcessAffinityMask{64, 8};
inline constexpr CField kProcessHeapFlags{72, 4};
inline constexpr CField kCSDVersion{76, 2};
inline constexpr CField kDependentLoadFlags{78, 2};
inline constexpr CField kEditList{80, 8};
inline constexpr CField kSecurityCookie{88, 8};
inline constexpr CField kSEHandlerTable{96, 8};
inline constexpr CField kSEHandlerCount{104, 8};
inline constexpr CField kGuardCFCheckFunctionPointer{112, 8};
inline constexpr CField kGuardCFDispatchFunctionPointer{120, 8};
inline constexpr CField kGuardCFFunctionTable{128, 8};
inline constexpr CField kGuardCFFunctionCount{136, 8};
inline constexpr CField kGuardFlags{144, 4};
inline constexpr CField kCodeIntegrityFlags{148, 2};
inline constexpr CField kCodeIntegrityCatalog{150, 2};
inline constexpr CField kCodeIntegrityCatalogOffset{152, 4};
inline constexpr CField kCodeIntegrityReserved{156, 4};
inline constexpr CField kGuardAddressTakenIatEntryTable{160, 8};
inline constexpr CField kGuardAddressTakenIatEntryCount{168, 8};
inline constexpr CField kGuardLongJumpTargetTable{176, 8};
inline constexpr CField kGuardLongJumpTargetCount{184, 8};
inline constexpr CField kDynamicValueRelocTable{192, 8};
inline constexpr CField kCHPEMetadataPointer{200, 8};
inline constexpr CField kGuardRFFailureRoutine{208, 8};
inline constexpr CField kGuardRFFailureRoutineFunctionPointer{216, 8};
inline constexpr CField kDynamicValueRelocTableOffset{224, 4};
inline constexpr CField kDynamicValueRelocTableSection{228, 2};
inline constexpr CField kReserved2{230, 2};
inline constexpr CField kGuardRFVerifyStackPointerFunctionPointer{232, 8};
inline constexpr CField kHotPatchTableOffset{240, 4};
inline constexpr CField kReserved3{244, 4};
inline constexpr CField kEnclaveConfigurationPointer{248, 8};
inline constexpr CField kVolatileMetadataPointer{256, 8};
inline constexpr CField kGuardEHContinuationTable{264, 8};
inline constexpr CField kGuardEHContinuationCount{272, 8};
inline constexpr CField kGuardXFGCheckFunctionPointer{280, 8};
inline constexpr CField kGuardXFGDispatchFunctionPointer{288, 8};
inline constexpr CField kGuardXFGTableDispatchFunctionPointer{296, 8};
inline constexpr CField kCastGuardOsDeterminedFailureMode{304, 8};
inline constexpr CField kGuardMemcpyFunctionPointer{312, 8};
inline constexpr std::uint32_t kKnownSize = FieldEnd(kGuardMemcpyFunctionPointer);
static_assert(kKnownSize == 320);
} // namespace load_config64

// The linker's signature between the DOS stub and the PE header: "DanS" and
// three zero words, the tool entries, all XORed with the key, then "Rich"
// and the key.
namespace rich {
inline constexpr std::uint32_t kDansMark = 0x536E6144; // "DanS"
inline constexpr std::uint32_t kRichMark = 0x68636952; // "Rich"
inline constexpr std::uint32_t kSearchStart = dos_header::kSize;
inline constexpr std::uint32_t kHeaderSize = 16; // "DanS" and the three zero words
inline constexpr std::uint32_t kEntrySize = 8;
inline constexpr CField kCompId{0, 4}; // product id in the high 16 bits, build in the low
inline constexpr CField kCount{4, 4};
inline constexpr CField kKey{4, 4}; // behind "Rich"
} // namespace rich

namespace resource_directory {
inline constexpr std::uint32_t kSize = 16;
inline constexpr CField kCharacteristics{0, 4};
inline constexpr CField kTimeDateStamp{4, 4};
inline constexpr CField kMajorVersion{8, 2};
inline constexpr CField kMinorVersion{10, 2};
inline constexpr CField kNumberOfNamedEntries{12, 2};
inline constexpr CField kNumberOfIdEntries{14, 2};
static_assert(FieldEnd(kNumberOfIdEntries) == kSize);
} // namespace resource_directory

// The entries follow their directory; named ones come first.
namespace resource_entry {
inline constexpr std::uint32_t kSize = 8;
inline constexpr CField kName{0, 4};
inline constexpr CField kOffsetToData{4, 4};
static_assert(FieldEnd(kOffsetToData) == kSize);
// High bit of Name: the rest is the offset of a counted UTF-16 name; else an id.
inline constexpr std::uint32_t kNameIsString = 0x80000000u;
// High bit of OffsetToData: the rest is the offset of a subdirectory.
inline constexpr std::uint32_t kDataIsDirectory = 0x80000000u;
// Offsets are counted from the root directory's first byte.
inline constexpr std::uint32_t kOffsetMask = 0x7FFFFFFFu;
} // namespace resource_entry

// IMAGE_RESOURCE_DIR_STRING_U: a count of UTF-16 units, then the units.
namespace resource_name {
inline constexpr CField kLength{0, 2};
inline constexpr std::uint32_t kTextOffset = FieldEnd(kLength);
} // namespace resource_name

namespace resource_data_entry {
inline constexpr std::uint32_t kSize = 16;
inline constexpr CField kOffsetToData{0, 4}; // an RVA, unlike the directory's offsets
inline constexpr CField kDataSize{4, 4};     // the field named Size
inline constexpr CField kCodePage{8, 4};
inline constexpr CField kReserved{12, 4};
static_assert(FieldEnd(kReserved) == kSize);
} // namespace resource_data_entry

// A block of VS_VERSIONINFO: its length, its value's length, its type, a
// zero-terminated UTF-16 key, then the value and the children, each on a
// 4-byte boundary.
namespace version_block {
inline constexpr CField kLength{0, 2};
inline constexpr CField kValueLength{2, 2};
inline constexpr CField kType{4, 2}; // 1: the value is text, counted in UTF-16 units
inline constexpr std::uint32_t kKeyOffset = FieldEnd(kType);
inline constexpr std::uint32_t kAlignment = 4;
} // namespace version_block

namespace fixed_file_info { // VS_FIXEDFILEINFO
inline constexpr std::uint32_t kSize = 52;
inline constexpr std::uint32_t kSignatureValue = 0xFEEF04BDu;
inline constexpr CField kSignature{0, 4};
inline constexpr CField kStrucVersion{4, 4};
inline constexpr CField kFileVersionMS{8, 4};
inline constexpr CField kFileVersionLS{12, 4};
inline constexpr CField kProductVersionMS{16, 4};
inline constexpr CField kProductVersionLS{20, 4};
inline constexpr CField kFileFlagsMask{24, 4};
inline constexpr CField kFileFlags{28, 4};
inline constexpr CField kFileOS{32, 4};
inline constexpr CField kFileType{36, 4};
inline constexpr CField kFileSubtype{40, 4};
inline constexpr CField kFileDateMS{44, 4};
inline constexpr CField kFileDateLS{48, 4};
static_assert(FieldEnd(kFileDateLS) == kSize);
} // namespace fixed_file_info

namespace bitmap_info_header { // BITMAPINFOHEADER
inline constexpr std::uint32_t kSize = 40;
inline constexpr CField kBiSize{0, 4};
inline constexpr CField kBiWidth{4, 4};
inline constexpr CField kBiHeight{8, 4};
inline constexpr CField kBiPlanes{12, 2};
inline constexpr CField kBiBitCount{14, 2};
inline constexpr CField kBiCompression{16, 4};
inline constexpr CField kBiSizeImage{20, 4};
inline constexpr CField kBiXPelsPerMeter{24, 4};
inline constexpr CField kBiYPelsPerMeter{28, 4};
inline constexpr CField kBiClrUsed{32, 4};
inline constexpr CField kBiClrImportant{36, 4};
static_assert(FieldEnd(kBiClrImportant) == kSize);
inline constexpr std::uint32_t kBitFields = 3; // three colour masks follow the header
inline constexpr std::uint32_t kPaletteEntrySize = 4;
} // namespace bitmap_info_header

// A cursor resource: its hot spot, then the bitmap.
namespace cursor_resource {
inline constexpr CField kHotSpotX{0, 2};
inline constexpr CField kHotSpotY{2, 2};
inline constexpr std::uint32_t kBitmapOffset = FieldEnd(kHotSpotY);
} // namespace cursor_resource

// The header of an icon or cursor group and of an .ico file.
namespace icon_dir {
inline constexpr std::uint32_t kSize = 6;
inline constexpr CField kReserved{0, 2};
inline constexpr CField kType{2, 2}; // 1 icon, 2 cursor
inline constexpr CField kCount{4, 2};
static_assert(FieldEnd(kCount) == kSize);
} // namespace icon_dir

// An entry of an icon group: the picture's size and the id of its icon resource.
namespace group_icon_entry {
inline constexpr std::uint32_t kSize = 14;
inline constexpr CField kWidth{0, 1};
inline constexpr CField kHeight{1, 1};
inline constexpr CField kColorCount{2, 1};
inline constexpr CField kReserved{3, 1};
inline constexpr CField kPlanes{4, 2};
inline constexpr CField kBitCount{6, 2};
inline constexpr CField kBytesInRes{8, 4};
inline constexpr CField kId{12, 2};
static_assert(FieldEnd(kId) == kSize);
} // namespace group_icon_entry

// An entry of a cursor group: the same size and id as an icon group's entry,
// but its width and height are WORDs where the icon's four BYTEs lie.
namespace group_cursor_entry {
inline constexpr std::uint32_t kSize = group_icon_entry::kSize;
inline constexpr CField kWidth{0, 2};
inline constexpr CField kHeight{2, 2};
inline constexpr CField kPlanes = group_icon_entry::kPlanes;
inline constexpr CField kBitCount = group_icon_entry::kBitCount;
inline constexpr CField kBytesInRes = group_icon_entry::kBytesInRes;
inline constexpr CField kId = group_icon_entry::kId;
static_assert(FieldEnd(kHeight) == kPlanes.dwOffset);
} // namespace group_cursor_entry

// An entry of an .ico file: a group entry whose id became the picture's offset.
namespace ico_file_entry {
inline constexpr std::uint32_t kSize = 16;
inline constexpr CField kWidth{0, 1};
inline constexpr CField kHeight{1, 1};
inline constexpr CField kPlanes{4, 2};
inline constexpr CField kBitCount{6, 2};
inline constexpr CField kBytesInRes{8, 4};
inline constexpr CField kImageOffset{12, 4};
static_assert(FieldEnd(kImageOffset) == kSize);
} // namespace ico_file_entry

namespace bitmap_file_header { // BITMAPFILEHEADER
inline constexpr std::uint32_t kSize = 14;
inline constexpr CField kType{0, 2}; // "BM"
inline constexpr CField kFileSize{2, 4};
inline constexpr CField kOffBits{10, 4};
inline constexpr std::uint16_t kTypeValue = 0x4D42;
} // namespace bitmap_file_header

// The certificate table: WIN_CERTIFICATE records, each on an 8-byte boundary.
namespace win_certificate {
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr CField kLength{0, 4};
inline constexpr CField kRevision{4, 2};
inline constexpr CField kCertificateType{6, 2};
inline constexpr std::uint32_t kAlignment = 8;
inline constexpr std::uint16_t kTypePkcsSignedData = 2;
} // namespace win_certificate

namespace cor20_header { // IMAGE_COR20_HEADER
inline constexpr std::uint32_t kSize = 72;
inline constexpr CField kCb{0, 4};
inline constexpr CField kMajorRuntimeVersion{4, 2};
inline constexpr CField kMinorRuntimeVersion{6, 2};
inline constexpr CField kMetaDataRva{8, 4};
inline constexpr CField kMetaDataSize{12, 4};
inline constexpr CField kFlags{16, 4};
inline constexpr CField kEntryPoint{20, 4}; // a token, or an RVA with NATIVE_ENTRYPOINT
inline constexpr CField kResourcesRva{24, 4};
inline constexpr CField kResourcesSize{28, 4};
inline constexpr CField kStrongNameSignatureRva{32, 4};
inline constexpr CField kStrongNameSignatureSize{36, 4};
inline constexpr CField kCodeManagerTableRva{40, 4};
inline constexpr CField kCodeManagerTableSize{44, 4};
inline constexpr CField kVTableFixupsRva{48, 4};
inline constexpr CField kVTableFixupsSize{52, 4};
inline constexpr CField kExportAddressTableJumpsRva{56, 4};
inline constexpr CField kExportAddressTableJumpsSize{60, 4};
inline constexpr CField kManagedNativeHeaderRva{64, 4};
inline constexpr CField kManagedNativeHeaderSize{68, 4};
static_assert(FieldEnd(kManagedNativeHeaderSize) == kSize);
inline constexpr std::uint32_t kFlagNativeEntryPoint = 0x10;
} // namespace cor20_header

// The metadata root: a fixed head, the version text of Length bytes, then the
// flags, the stream count and the stream headers.
namespace metadata_root {
inline constexpr std::uint32_t kSignatureValue = 0x424A5342u; // "BSJB"
inline constexpr CField kSignature{0, 4};
inline constexpr CField kMajorVersion{4, 2};
inline constexpr CField kMinorVersion{6, 2};
inline constexpr CField kReserved{8, 4};
inline constexpr CField kLength{12, 4};
inline constexpr std::uint32_t kVersionOffset = FieldEnd(kLength);
// Behind the version text.
inline constexpr CField kFlags{0, 2};
inline constexpr CField kStreams{2, 2};
inline constexpr std::uint32_t kStreamHeadersOffset = FieldEnd(kStreams);
} // namespace metadata_root

// A stream header: offset and size, then a zero-terminated name padded to 4 bytes.
namespace stream_header {
inline constexpr CField kOffset{0, 4};
inline constexpr CField kStreamSize{4, 4};
inline constexpr std::uint32_t kNameOffset = FieldEnd(kStreamSize);
inline constexpr std::uint32_t kMaxNameLength = 32;
inline constexpr std::uint32_t kAlignment = 4;
} // namespace stream_header
} // namespace pe
