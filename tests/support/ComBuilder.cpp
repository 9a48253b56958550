/*
 * Builds a COM header and metadata root as bytes for a test image. AddComSection fixes the two
 * RVAs, has BuildMetadataRoot lay out the root and collect the stream offsets, then puts the
 * 72-byte header in front and hands both to the PE builder as one section.
 */
#include "ComBuilder.h"

namespace {
constexpr std::uint32_t kHeaderSize = 72;
} // namespace

ByteVector BuildMetadataRoot(const CComSpec& spec, std::vector<std::uint32_t>* pOffsets) {
    ByteVector root;
    PutU32(root, 0, 0x424A5342);
    PutU16(root, 4, 1);
    PutU16(root, 6, 1);
    // The stored length counts the closing zero and the padding: "v4.0.30319" has 10 characters,
    // 11 with its zero, so 12 is written and the tail starts at 16 + 12 = 28.
    const auto cbVersion = static_cast<std::uint32_t>(AlignUp(spec.strVersion.size() + 1, 4));
    PutU32(root, 12, cbVersion);
    PutText(root, 16, spec.strVersion);
    root.resize(16 + cbVersion);
    const std::uint64_t qwTail = root.size();
    PutU16(root, qwTail + 2, static_cast<std::uint16_t>(spec.streams.size()));
    std::uint64_t qwHeader = qwTail + 4;
    // Headers first, then the streams' data behind all of them.
    std::uint64_t cbHeaders = 0;
    for (const auto& stream : spec.streams)
        cbHeaders += 8 + AlignUp(stream.first.size() + 1, 4);
    // The default spec has its first stream header at 32 and 76 bytes of headers, so the first
    // stream's data starts at 108 and the second's at 108 + 0x100 = 364.
    auto dwData = static_cast<std::uint32_t>(qwHeader + cbHeaders);
    for (const auto& [strName, cbStream] : spec.streams) {
        PutU32(root, qwHeader, dwData);
        PutU32(root, qwHeader + 4, cbStream);
        PutText(root, qwHeader + 8, strName);
        if (pOffsets != nullptr)
            pOffsets->push_back(dwData);
        qwHeader += 8 + AlignUp(strName.size() + 1, 4);
        dwData += cbStream;
    }
    // The streams have room but no content: this only grows the root to the end of the last one.
    root.resize(dwData);
    return root;
}

CComLayout AddComSection(CPeBuilder& builder, std::uint32_t dwRva, const CComSpec& spec) {
    CComLayout layout;
    layout.m_dwHeaderRva = dwRva;
    layout.m_dwMetadataRva = dwRva + kHeaderSize;
    ByteVector root = BuildMetadataRoot(spec, &layout.m_streamOffsets);
    ByteVector bytes(kHeaderSize);
    PutU32(bytes, 0, kHeaderSize);
    PutU16(bytes, 4, spec.wMajorRuntime);
    PutU16(bytes, 6, spec.wMinorRuntime);
    PutU32(bytes, 8, layout.m_dwMetadataRva);
    PutU32(bytes, 12, static_cast<std::uint32_t>(root.size()));
    PutU32(bytes, 16, spec.dwFlags);
    PutU32(bytes, 20, spec.dwEntryPoint);
    PutBytes(bytes, kHeaderSize, root);
    builder.AddSection({.m_strName = ".cormeta", .m_dwVirtualAddress = dwRva, .m_data = bytes});
    builder.SetDataDirectory(14, dwRva, kHeaderSize);
    return layout;
}
