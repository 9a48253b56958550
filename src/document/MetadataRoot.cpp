/*
 * Follows the image's .NET header to the metadata root and walks it front to back: signature,
 * version text, stream count, stream headers. Each position is computed from the one before, so
 * the first field that cannot be read ends the walk, and what was decoded up to there is returned.
 */
#include "document/MetadataRoot.h"

#include "image/PeHeaders.h"
#include "image/WalkLimits.h"

using namespace pe;

namespace {
// Rounds up to the next multiple of the alignment; one already on it stays as it is.
std::uint64_t Align4(std::uint64_t qw) {
    return (qw + stream_header::kAlignment - 1) / stream_header::kAlignment *
           stream_header::kAlignment;
}
} // namespace

std::optional<CMetadataRoot> DecodeMetadataRoot(const CPeImage& image) {
    ImagePos com = image.IsLoaded()
                       ? GetDataDirectory(image.Reader(), data_directory::kComDescriptor)
                       : std::nullopt;
    auto header = com ? CImageRecord::At(image.Reader(), *com, cor20_header::kSize) : std::nullopt;
    if (!header || (*header)[cor20_header::kMetaDataRva] == 0)
        return std::nullopt;
    const CImageReader& reader = image.Reader();
    CMetadataRoot root;
    root.qwRoot = (*header)[cor20_header::kMetaDataRva];
    auto cbVersion = reader.Field(root.qwRoot, metadata_root::kLength);
    // Without the signature or a length nothing behind can be placed, so the caller gets qwRoot
    // alone.
    if (reader.Field(root.qwRoot, metadata_root::kSignature) != metadata_root::kSignatureValue ||
        !cbVersion)
        return root;
    root.cbVersion = cbVersion;
    root.qwVersion = root.qwRoot + metadata_root::kVersionOffset;
    root.cbVersionShown = *cbVersion < walk_limits::kMaxMetadataVersionLength
                              ? *cbVersion
                              : walk_limits::kMaxMetadataVersionLength;
    // The full length, not the shown one: a cut here would misplace every stream.
    root.qwTail = root.qwVersion + *cbVersion;
    const std::uint32_t nStreams = reader.Field(root.qwTail, metadata_root::kStreams).value_or(0);
    std::uint64_t qwStream = root.qwTail + metadata_root::kStreamHeadersOffset;
    for (std::uint32_t i = 0; i < nStreams; ++i) {
        // Reached only when a further stream is declared, so a count equal to the limit is no cut.
        if (i == walk_limits::kMaxMetadataStreams) {
            root.cut = CWalkCut{"kMaxMetadataStreams", i, nStreams};
            break;
        }
        auto offset = reader.Field(qwStream, stream_header::kOffset);
        auto size = reader.Field(qwStream, stream_header::kStreamSize);
        if (!offset || !size)
            break;
        const std::uint64_t qwName = qwStream + stream_header::kNameOffset;
        auto name = reader.Text(qwName, stream_header::kMaxNameLength);
        root.vecStreams.push_back({qwStream, *offset, *size, qwName, name});
        if (!name)
            break;
        // The name's zero counts before rounding: "#Strings" at 0x20C takes 9 bytes to 0x215, so
        // the next header is at 0x218.
        qwStream = Align4(qwName + name->strText.size() + 1);
    }
    return root;
}
