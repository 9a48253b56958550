// The rows of a .NET image's metadata root, from the document's decoded root:
// "BSJB", the runtime's version text and the stream headers.

#include "document/MetadataRoot.h"
#include "image/PeHeaders.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/ResourceContent.h"
#include "views/Views.h"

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

} // namespace

int ShowMetadataRootList(const CPeDocument& document, CViewRows& out) {
    const CPeImage& image = document.Image();
    const std::optional<CMetadataRoot> root = document.MetadataRoot();
    if (!root)
        return 0;
    std::vector<FieldRow> rows =
        BuildFieldRows(image, root->qwRoot, FieldPlace::Section, kRootFields);
    if (!root->cbVersion) {
        for (const FieldRow& row : rows)
            out.AddFieldRow(row);
        return static_cast<int>(rows.size());
    }
    const CImageReader& reader = image.Reader();
    rows.push_back(
        ContentRow(image, root->qwVersion, "char   Version[]",
                   ReadNameText(reader, root->qwVersion, {root->cbVersionShown, NameCut::Keep}),
                   "运行时的版本字符串"));
    for (FieldRow& row : BuildFieldRows(image, root->qwTail, FieldPlace::Section, kTailFields))
        rows.push_back(std::move(row));
    for (const CMetadataStream& stream : root->vecStreams) {
        const std::string strName =
            stream.name ? FormatImageText(*stream.name) : std::string(kUnreadableCell);
        rows.push_back(
            ContentRow(image, stream.qwHeader, "DWORD  Offset", FormatHex(stream.dwOffset, 4),
                       FormatNote("流 " + strName + " 的偏移(相对元数据)",
                                  "RVA " + FormatAddress(root->qwRoot + stream.dwOffset))));
        rows.push_back(ContentRow(image, stream.qwHeader + stream_header::kStreamSize.dwOffset,
                                  "DWORD  Size", FormatHex(stream.dwSize, 4),
                                  "流 " + strName + " 的大小"));
        rows.push_back(ContentRow(image, stream.qwName, "char   Name[]", strName, "流的名字"));
    }
    for (const FieldRow& row : rows)
        out.AddFieldRow(row);
    out.AddWalkCutRow(root->cut);
    return static_cast<int>(rows.size());
}
