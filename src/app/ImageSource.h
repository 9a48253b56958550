#pragma once
// Where an image comes from: a file, or a module copied out of a running
// process.

#include <cstdint>
#include <string>

enum class ImageSourceKind {
    None, // nothing named yet
    File,
    ProcessMemory,
};

struct CImageSource {
    ImageSourceKind eKind = ImageSourceKind::None;
    std::string strPath; // File, UTF-8
    // ProcessMemory; the base keeps all 64 bits of an address.
    std::uint32_t dwProcessId = 0;
    std::uint64_t qwBase = 0;
    std::uint32_t dwSize = 0;
    // The module's file name for the request text; may be empty.
    std::string strModuleName;
};
