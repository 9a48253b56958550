// The metadata root of a .NET image: "BSJB", the runtime's version text and
// the stream headers. Every read is bounded by the buffer; the stream count
// by walk_limits::kMaxMetadataStreams.

#include "image/PeHeaders.h"
#include "image/WalkLimits.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"
#include "views/ResourceContent.h"

#include <array>
#include <string>

using namespace pe;

namespace {
// The comparison is on the value the reader returns, and either note appears beside the hex value,
// so a wrong signature is still shown as read.
std::string SignatureDetail(std::uint32_t dwSignature) {
    return dwSignature == metadata_root::kSignatureValue ? "BSJB" : "不是 BSJB，不是元数据";
}
// Used for Length and Streams, whose value cell is hex: a length of 0x0C gets the note "12".
std::string DecimalDetail(std::uint32_t dwValue) {
    return std::to_string(dwValue);
}

// Only the fields whose position is fixed relative to the root. Flags and Streams follow the
// variable-length version text, so they need a table of their own.
constexpr std::array<FieldDef, 5> kRootFields = {{
    {metadata_root::kSignature, FieldValue::Hex, "DWORD  Signature", "签名",
     DecodeValue<SignatureDetail>},
    {metadata_root::kMajorVersion, FieldValue::Hex, "WORD   MajorVersion", "主版本号"},
    {metadata_root::kMinorVersion, FieldValue::Hex, "WORD   MinorVersion", "次版本号"},
    {metadata_root::kReserved, FieldValue::Hex, "DWORD  Reserved", "保留"},
    {metadata_root::kLength, FieldValue::Hex, "DWORD  Length", "版本字符串的长度(含填充)",
     DecodeValue<DecimalDetail>},
}};
// These offsets count from the end of the version area, not from the root, so the table must be
// applied at qwTail.
constexpr std::array<FieldDef, 2> kTailFields = {{
    {metadata_root::kFlags, FieldValue::Hex, "WORD   Flags", "保留，总是0"},
    {metadata_root::kStreams, FieldValue::Hex, "WORD   Streams", "流的个数",
     DecodeValue<DecimalDetail>},
}};

// Rounds up to the next multiple of the alignment and leaves a multiple unchanged. With an
// alignment of 4, 21 becomes 24 / 4 * 4 = 24, and 24 becomes 27 / 4 * 4 = 24.
std::uint64_t Align4(std::uint64_t qw) {
    return (qw + stream_header::kAlignment - 1) / stream_header::kAlignment *
           stream_header::kAlignment;
}
} // namespace

// Goes from the COM descriptor directory to the COR20 header and from its metadata RVA to the
// root, then walks the stream headers one after another. Rows are collected first and added at the
// end. The result counts them without the row for a cut walk.
int CPeListCtrl::ShowMetadataRootList() {
    const CPeImage& image = GetImage();
    ImagePos com = image.IsLoaded()
                       ? GetDataDirectory(image.Reader(), data_directory::kComDescriptor)
                       : std::nullopt;
    auto header = com ? CImageRecord::At(image.Reader(), *com, cor20_header::kSize) : std::nullopt;
    // A zero metadata RVA is treated like a missing header: no rows.
    if (!header || (*header)[cor20_header::kMetaDataRva] == 0)
        return 0;
    const CImageReader& reader = image.Reader();
    const std::uint64_t qwRoot = (*header)[cor20_header::kMetaDataRva];
    std::vector<FieldRow> rows = BuildFieldRows(image, qwRoot, FieldPlace::Section, kRootFields);
    auto cbVersion = reader.Field(qwRoot, metadata_root::kLength);
    // An unreadable signature is an empty optional, which never equals the constant, so it takes
    // this path too. The fixed fields are still shown, but nothing whose place depends on Length.
    if (reader.Field(qwRoot, metadata_root::kSignature) != metadata_root::kSignatureValue ||
        !cbVersion) {
        for (const FieldRow& row : rows)
            AddFieldRow(row);
        return static_cast<int>(rows.size());
    }
    const std::uint64_t qwVersion = qwRoot + metadata_root::kVersionOffset;
    // The cap limits only the text displayed. The position of the tail below uses the full Length,
    // or Flags and Streams would be read from inside the version text.
    const std::uint32_t cbShown = *cbVersion < walk_limits::kMaxMetadataVersionLength
                                      ? *cbVersion
                                      : walk_limits::kMaxMetadataVersionLength;
    rows.push_back(ContentRow(image, qwVersion, "char   Version[]",
                              ReadNameText(reader, qwVersion, {cbShown, NameCut::Keep}),
                              "运行时的版本字符串"));
    // The sum is 64-bit, so a Length near 0xFFFFFFFF gives a large position instead of wrapping
    // round to a small one.
    const std::uint64_t qwTail = qwVersion + *cbVersion;
    for (FieldRow& row : BuildFieldRows(image, qwTail, FieldPlace::Section, kTailFields))
        rows.push_back(std::move(row));
    // An unreadable count becomes 0, which skips the loop but keeps the rows gathered so far.
    const std::uint32_t nStreams = reader.Field(qwTail, metadata_root::kStreams).value_or(0);
    std::uint64_t qwStream = qwTail + metadata_root::kStreamHeadersOffset;
    WalkCut cut;
    for (std::uint32_t i = 0; i < nStreams; ++i) {
        // Tested before the header is read, so a count equal to the limit is listed in full and
        // reports no cut; one more stream does.
        if (i == walk_limits::kMaxMetadataStreams) {
            cut = CWalkCut{"kMaxMetadataStreams", i, nStreams};
            break;
        }
        auto offset = reader.Field(qwStream, stream_header::kOffset);
        auto size = reader.Field(qwStream, stream_header::kStreamSize);
        // Running out of readable data ends the list without a cut row, since no limit was
        // reached.
        if (!offset || !size)
            break;
        const std::uint64_t qwName = qwStream + stream_header::kNameOffset;
        auto name = reader.Text(qwName, stream_header::kMaxNameLength);
        const std::string strName = name ? FormatImageText(*name) : std::string(kUnreadableCell);
        // The stored offset is relative to the root, so the note adds qwRoot: root 0x2000 and
        // offset 0x6C give RVA 0x206C.
        rows.push_back(ContentRow(image, qwStream, "DWORD  Offset", FormatHex(*offset, 4),
                                  FormatNote("流 " + strName + " 的偏移(相对元数据)",
                                             "RVA " + FormatAddress(qwRoot + *offset))));
        rows.push_back(ContentRow(image, qwStream + stream_header::kStreamSize.dwOffset,
                                  "DWORD  Size", FormatHex(*size, 4), "流 " + strName + " 的大小"));
        rows.push_back(ContentRow(image, qwName, "char   Name[]", strName, "流的名字"));
        // Without the name its length is unknown, and so is the start of the next header. The rows
        // of this stream stay in the list.
        if (!name)
            break;
        // The next header starts after the name, its zero byte and the padding. With an alignment
        // of 4, "#~" at 0x2078 ends at 0x207B, so the next header is at 0x207C.
        qwStream = Align4(qwName + name->strText.size() + 1);
    }
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    AddWalkCutRow(cut);
    return static_cast<int>(rows.size());
}
