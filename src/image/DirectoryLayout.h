#pragma once
// Where the fields of the directories beyond exports, imports and relocations
// lie: one table per structure, offsets from the structure's first byte, as
// the published PE/COFF format lays them out for 32-bit images.

#include <cstdint>

namespace pe {
// Data directory entries of these structures.
inline constexpr int kDirDebug = 6;
inline constexpr int kDirTls = 9;
inline constexpr int kDirLoadConfig = 10;
inline constexpr int kDirBoundImport = 11;
inline constexpr int kDirDelayImport = 13;
// The optional header's ImageBase, which the virtual addresses of TLS, load
// configuration and old delay-load descriptors are relative to.
inline constexpr std::uint32_t kOptionalImageBase = 28;

namespace delay_descr { // ImgDelayDescr
inline constexpr std::uint32_t kAttributes = 0;
inline constexpr std::uint32_t kDllNameRva = 4;
inline constexpr std::uint32_t kModuleHandleRva = 8;
inline constexpr std::uint32_t kImportAddressTableRva = 12;
inline constexpr std::uint32_t kImportNameTableRva = 16;
inline constexpr std::uint32_t kBoundImportAddressTableRva = 20;
inline constexpr std::uint32_t kUnloadInformationTableRva = 24;
inline constexpr std::uint32_t kTimeDateStamp = 28;
inline constexpr std::uint32_t kSize = 32;
// Attributes bit 0: the addresses are RVAs; without it, virtual addresses.
inline constexpr std::uint32_t kAttributeRva = 0x1;
} // namespace delay_descr

namespace bound_import { // IMAGE_BOUND_IMPORT_DESCRIPTOR and IMAGE_BOUND_FORWARDER_REF
inline constexpr std::uint32_t kTimeDateStamp = 0;
inline constexpr std::uint32_t kOffsetModuleName = 4;
inline constexpr std::uint32_t kNumberOfModuleForwarderRefs = 6; // Reserved in a forwarder ref
inline constexpr std::uint32_t kSize = 8;                        // both structures
} // namespace bound_import

namespace tls_dir { // IMAGE_TLS_DIRECTORY32
inline constexpr std::uint32_t kStartAddressOfRawData = 0;
inline constexpr std::uint32_t kEndAddressOfRawData = 4;
inline constexpr std::uint32_t kAddressOfIndex = 8;
inline constexpr std::uint32_t kAddressOfCallBacks = 12;
inline constexpr std::uint32_t kSizeOfZeroFill = 16;
inline constexpr std::uint32_t kCharacteristics = 20;
inline constexpr std::uint32_t kSize = 24;
} // namespace tls_dir

namespace debug_dir { // IMAGE_DEBUG_DIRECTORY
inline constexpr std::uint32_t kCharacteristics = 0;
inline constexpr std::uint32_t kTimeDateStamp = 4;
inline constexpr std::uint32_t kMajorVersion = 8;
inline constexpr std::uint32_t kMinorVersion = 10;
inline constexpr std::uint32_t kType = 12;
inline constexpr std::uint32_t kSizeOfData = 16;
inline constexpr std::uint32_t kAddressOfRawData = 20;
inline constexpr std::uint32_t kPointerToRawData = 24;
inline constexpr std::uint32_t kSize = 28;
inline constexpr std::uint32_t kTypeCodeView = 2;
} // namespace debug_dir

namespace codeview { // the CodeView records a CODEVIEW entry points to
inline constexpr std::uint32_t kSignature = 0;
inline constexpr std::uint32_t kRsdsSignature = 0x53445352; // "RSDS"
inline constexpr std::uint32_t kRsdsGuid = 4;               // 16 bytes
inline constexpr std::uint32_t kGuidSize = 16;
inline constexpr std::uint32_t kRsdsAge = 20;
inline constexpr std::uint32_t kRsdsPath = 24;
inline constexpr std::uint32_t kNb10Signature = 0x3031424E; // "NB10"
inline constexpr std::uint32_t kNb10Offset = 4;
inline constexpr std::uint32_t kNb10TimeSignature = 8;
inline constexpr std::uint32_t kNb10Age = 12;
inline constexpr std::uint32_t kNb10Path = 16;
} // namespace codeview

namespace load_config { // IMAGE_LOAD_CONFIG_DIRECTORY32, the fields the views read
inline constexpr std::uint32_t kSize = 0;
inline constexpr std::uint32_t kSecurityCookie = 60;
inline constexpr std::uint32_t kSEHandlerTable = 64;
inline constexpr std::uint32_t kSEHandlerCount = 68;
inline constexpr std::uint32_t kGuardCFFunctionTable = 80;
inline constexpr std::uint32_t kGuardCFFunctionCount = 84;
inline constexpr std::uint32_t kGuardFlags = 88;
// The structure as the newest linkers write it; older ones stop earlier.
inline constexpr std::uint32_t kKnownSize = 192;
// GuardFlags bits 28 to 31: the bytes each Guard CF table entry has behind its RVA.
inline constexpr std::uint32_t kGuardTableStrideMask = 0xF0000000;
inline constexpr std::uint32_t kGuardTableStrideShift = 28;
} // namespace load_config

namespace rich { // the linker's signature between the DOS stub and the PE header
inline constexpr std::uint32_t kDansMark = 0x536E6144; // "DanS", before the XOR
inline constexpr std::uint32_t kRichMark = 0x68636952; // "Rich", not XORed
inline constexpr std::uint32_t kSearchStart = 0x40;    // the DOS header's end
inline constexpr std::uint32_t kPaddingWords = 3;      // zeros after "DanS", XORed
inline constexpr std::uint32_t kEntrySize = 8;         // comp id, then count
// e_lfanew, which the checksum leaves out of the DOS header's bytes.
inline constexpr std::uint32_t kLfanewFirst = 0x3C;
inline constexpr std::uint32_t kLfanewEnd = 0x40;
} // namespace rich
} // namespace pe
