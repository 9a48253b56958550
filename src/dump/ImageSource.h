#pragma once
// Where lumvex-dump takes its image from: a file, or a module copied out of a
// running process (DumpProcess.cpp).

#include <cstdint>
#include <string>

class CPeImage;

enum class ImageSourceKind {
    None, // nothing named yet
    File,
    ProcessMemory, // --memory PID:BASE:SIZE
};

struct CImageSource {
    ImageSourceKind eKind = ImageSourceKind::None;
    std::string strPath; // File
    // ProcessMemory; the base keeps all 64 bits of an address.
    std::uint32_t dwProcessId = 0;
    std::uint64_t qwBase = 0;
    std::uint32_t dwSize = 0;
};

// The result of the image's loader for this source: 0 when loaded.
std::int32_t LoadImageSource(const CImageSource& source, CPeImage& image);
// The name the output gives the source ("file" in JSON, the status text).
std::string DescribeImageSource(const CImageSource& source);
// What the viewer's status line says when this source did not load.
std::string LoadFailureText(const CImageSource& source);
