/*
 * Picks the loader, the description and the failure text by the source's kind: process memory goes
 * to the helpers in DumpProcess, a file is handled here by its path. A source with no kind set is
 * described by its path, which is empty by default.
 */
#include "ImageSource.h"

#include "DumpProcess.h"

#include "image/PeImage.h"

std::int32_t LoadImageSource(const CImageSource& source, CPeImage& image) {
    switch (source.eKind) {
    case ImageSourceKind::File:
        return image.LoadFile(source.strPath.c_str());
    case ImageSourceKind::ProcessMemory:
        return LoadProcessMemorySource(source, image);
    case ImageSourceKind::None:
        break;
    }
    // Nothing was tried for None, so the image is left untouched.
    return -1;
}

std::string DescribeImageSource(const CImageSource& source) {
    if (source.eKind == ImageSourceKind::ProcessMemory)
        return DescribeProcessMemorySource(source);
    return source.strPath;
}

std::string LoadFailureText(const CImageSource& source) {
    if (source.eKind == ImageSourceKind::ProcessMemory)
        return ProcessMemoryFailureText(source);
    return "[文件路径 : " + DescribeImageSource(source) + "] 路径不存在或不是标准得Pe文件!";
}
