#pragma once
// The metadata root of a .NET image, decoded: where it lies, its signature
// and version text, and the stream headers. Every read is bounded by the
// buffer; the stream count by walk_limits::kMaxMetadataStreams. Texts point
// into the image and are valid while it stays loaded.

#include "cmn/ImageReader.h"
#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CMetadataStream {
    std::uint64_t qwHeader; // the stream header
    std::uint32_t dwOffset; // from the metadata root
    std::uint32_t dwSize;
    std::uint64_t qwName;
    std::optional<CImageText> name; // none when it does not end inside the image
};

struct CMetadataRoot {
    std::uint64_t qwRoot = 0; // its RVA, from the .NET header
    // Set only for a root with the "BSJB" signature and a readable length;
    // the rest is left empty otherwise.
    std::optional<std::uint32_t> cbVersion;
    std::uint64_t qwVersion = 0;
    std::uint32_t cbVersionShown = 0; // at most walk_limits::kMaxMetadataVersionLength
    std::uint64_t qwTail = 0;         // Flags and Streams after the version text
    std::vector<CMetadataStream> vecStreams;
    WalkCut cut; // the stream count passed its limit
};

// None without a .NET header or with a metadata RVA of 0.
std::optional<CMetadataRoot> DecodeMetadataRoot(const CPeImage& image);
