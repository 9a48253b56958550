#pragma once
// Where lumvex-dump takes its image from. Only files for now; a process's
// module copy is another kind of source with its own fields and loader.

#include <cstdint>
#include <string>

class CPeImage;

enum class ImageSourceKind {
    None, // nothing named yet
    File,
};

struct CImageSource {
    ImageSourceKind eKind = ImageSourceKind::None;
    std::string strPath; // File
};

// The result of the image's loader for this source: 0 when loaded.
std::int32_t LoadImageSource(const CImageSource& source, CPeImage& image);
// The name the output gives the source ("file" in JSON, the status text).
std::string DescribeImageSource(const CImageSource& source);
// What the viewer's status line says when this source did not load.
std::string LoadFailureText(const CImageSource& source);
