#pragma once
// Where the fields of the delay-load, bound import, TLS, debug and load
// configuration structures and of the Rich signature lie, as the test
// builders write them. Kept apart from the parser's table so each checks the other.

#include <cstdint>

namespace pe_layout {
inline constexpr int kDebugDirectory = 6;
inline constexpr int kTlsDirectory = 9;
inline constexpr int kLoadConfigDirectory = 10;
inline constexpr int kBoundImportDirectory = 11;
inline constexpr int kDelayImportDirectory = 13;

namespace delay_descriptor {
inline constexpr std::uint32_t kAttributes = 0;
inline constexpr std::uint32_t kDllName = 4;
inline constexpr std::uint32_t kModuleHandle = 8;
inline constexpr std::uint32_t kImportAddressTable = 12;
inline constexpr std::uint32_t kImportNameTable = 16;
inline constexpr std::uint32_t kBoundImportAddressTable = 20;
inline constexpr std::uint32_t kUnloadInformationTable = 24;
inline constexpr std::uint32_t kTimeDateStamp = 28;
inline constexpr std::uint32_t kSize = 32;
} // namespace delay_descriptor

namespace bound_import {
inline constexpr std::uint32_t kTimeDateStamp = 0;
inline constexpr std::uint32_t kOffsetModuleName = 4;
inline constexpr std::uint32_t kNumberOfForwarderRefs = 6;
inline constexpr std::uint32_t kSize = 8;
} // namespace bound_import

namespace tls_directory {
inline constexpr std::uint32_t kStartAddressOfRawData = 0;
inline constexpr std::uint32_t kEndAddressOfRawData = 4;
inline constexpr std::uint32_t kAddressOfIndex = 8;
inline constexpr std::uint32_t kAddressOfCallBacks = 12;
inline constexpr std::uint32_t kSize = 24;
} // namespace tls_directory

namespace debug_directory {
inline constexpr std::uint32_t kTimeDateStamp = 4;
inline constexpr std::uint32_t kType = 12;
inline constexpr std::uint32_t kSizeOfData = 16;
inline constexpr std::uint32_t kAddressOfRawData = 20;
inline constexpr std::uint32_t kPointerToRawData = 24;
inline constexpr std::uint32_t kSize = 28;
inline constexpr std::uint32_t kTypeCodeView = 2;
inline constexpr std::uint32_t kTypePogo = 13;
inline constexpr std::uint32_t kTypeRepro = 16;
} // namespace debug_directory

namespace load_config {
inline constexpr std::uint32_t kSize = 0;
inline constexpr std::uint32_t kSecurityCookie = 60;
inline constexpr std::uint32_t kSEHandlerTable = 64;
inline constexpr std::uint32_t kSEHandlerCount = 68;
inline constexpr std::uint32_t kGuardCFCheckFunctionPointer = 72;
inline constexpr std::uint32_t kGuardCFFunctionTable = 80;
inline constexpr std::uint32_t kGuardCFFunctionCount = 84;
inline constexpr std::uint32_t kGuardFlags = 88;
inline constexpr std::uint32_t kFullSize = 192; // as the newest linkers write it
} // namespace load_config

namespace rich {
inline constexpr std::uint32_t kDans = 0x536E6144; // "DanS"
inline constexpr std::uint32_t kRich = 0x68636952; // "Rich"
} // namespace rich
} // namespace pe_layout
