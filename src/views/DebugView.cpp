/*
 * Shows one debug directory entry and, for the CodeView type, the record it points to.
 * ShowDebugDirectory builds the entry's rows and appends those of CodeViewRows, which picks a
 * layout by the record's signature. The PDB path is added by PathRow because its length is not
 * fixed. Rows are gathered first and sent to the view together, so their number is the result.
 */
#include "image/DebugWalk.h"
#include "image/WalkLimits.h"
#include "views/DebugTypeName.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace pe;

namespace {
constexpr std::array<FieldDef, 8> kDebugEntryFields = {{
    {debug_directory::kCharacteristics, FieldValue::Hex, "DWORD  Characteristics", "保留，通常为0"},
    {debug_directory::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "创建时间",
     DecodeValue<FormatTimeStamp>},
    {debug_directory::kMajorVersion, FieldValue::Hex, "WORD   MajorVersion",
     "调试数据格式的主版本号"},
    {debug_directory::kMinorVersion, FieldValue::Hex, "WORD   MinorVersion",
     "调试数据格式的次版本号"},
    {debug_directory::kType, FieldValue::Hex, "DWORD  Type", "调试数据类型",
     DecodeValue<DebugTypeName>},
    {debug_directory::kSizeOfData, FieldValue::Hex, "DWORD  SizeOfData", "调试数据的大小"},
    {debug_directory::kAddressOfRawData, FieldValue::Hex, "DWORD  AddressOfRawData",
     "调试数据在内存中的RVA。如果是0,调试数据不映射到内存。"},
    {debug_directory::kPointerToRawData, FieldValue::Hex, "DWORD  PointerToRawData",
     "调试数据在文件中的偏移"},
}};

std::string SignatureText(std::uint32_t dwSignature) {
    if (dwSignature == codeview::kRsdsSignature)
        return "RSDS";
    if (dwSignature == codeview::kNb10Signature)
        return "NB10";
    return "未知格式";
}

// The registry's text of a GUID: Data1, Data2 and Data3 little-endian, then
// Data4's eight bytes in order.
std::string GuidDetail(const CFieldContext& context) {
    // qwRecord is the start of the CodeView record here, not of the directory entry. The 16 bytes
    // are read in one call, so the GUID is either complete or unreadable.
    auto b = context.image.Reader().Bytes(context.qwRecord + codeview::rsds::kGuid.dwOffset,
                                          codeview::rsds::kGuid.cbWidth);
    if (!b)
        return kUnreadableCell;
    // The text takes 38 characters: 32 digits, 4 hyphens and 2 braces. With the terminating zero
    // that is 39.
    char szText[40];
    // The indexes run backwards within the first three groups: bytes 78 56 34 12 print as
    // 12345678. From index 8 on they run forwards.
    std::snprintf(szText, sizeof szText,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (*b)[3],
                  (*b)[2], (*b)[1], (*b)[0], (*b)[5], (*b)[4], (*b)[7], (*b)[6], (*b)[8], (*b)[9],
                  (*b)[10], (*b)[11], (*b)[12], (*b)[13], (*b)[14], (*b)[15]);
    return szText;
}

// Shared by both layouts and also used alone when the signature is unknown.
constexpr FieldDef kSignatureField = {codeview::kSignature, FieldValue::Hex, "DWORD  CvSignature",
                                      "CodeView签名", DecodeValue<SignatureText>};
constexpr std::array<FieldDef, 3> kRsdsFields = {{
    kSignatureField,
    {codeview::rsds::kGuid, FieldValue::Bytes, "GUID   Signature", "PDB文件的GUID", GuidDetail},
    {codeview::rsds::kAge, FieldValue::Hex, "DWORD  Age", "PDB文件的修改次数"},
}};
constexpr std::array<FieldDef, 4> kNb10Fields = {{
    kSignatureField,
    {codeview::nb10::kOffset, FieldValue::Hex, "DWORD  Offset", "CodeView数据的偏移，通常为0"},
    {codeview::nb10::kSignature, FieldValue::Hex, "DWORD  Signature", "PDB文件的签名(时间)",
     DecodeValue<FormatTimeStamp>},
    {codeview::nb10::kAge, FieldValue::Hex, "DWORD  Age", "PDB文件的修改次数"},
}};

// The path has no width of its own: it runs to its zero.
FieldRow PathRow(const CPeImage& image, std::uint64_t qwPos) {
    // The limit bounds the search for the terminating zero, so damaged data cannot make the path
    // run on through the image.
    auto path = image.Reader().Text(qwPos, walk_limits::kMaxPdbPathLength);
    return {FormatFileAddress(image, qwPos), FormatAddress(qwPos), "CHAR   PdbFileName[]",
            path ? FormatImageText(*path) : std::string(kUnreadableCell), "PDB文件路径"};
}

std::vector<FieldRow> CodeViewRows(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos data = GetDebugData(image, dwEntry);
    // Without a position in the image there is no signature to choose a layout by, so one row
    // gives the reason.
    if (!data)
        return {{kUnreadableCell, kUnreadableCell, "DWORD  CvSignature", kUnreadableCell,
                 "CodeView数据未映射到内存(AddressOfRawData为0)"}};
    auto signature = image.Reader().Field(*data, codeview::kSignature);
    std::vector<FieldRow> rows;
    // The signature is optional; an unreadable one equals neither constant and falls through to
    // the last branch.
    if (signature == codeview::kRsdsSignature) {
        rows = BuildFieldRows(image, *data, FieldPlace::Section, kRsdsFields);
        // The position is widened before the addition, so the sum cannot wrap at 32 bits.
        rows.push_back(PathRow(image, std::uint64_t{*data} + codeview::rsds::kPathOffset));
    } else if (signature == codeview::kNb10Signature) {
        rows = BuildFieldRows(image, *data, FieldPlace::Section, kNb10Fields);
        rows.push_back(PathRow(image, std::uint64_t{*data} + codeview::nb10::kPathOffset));
    } else {
        // The layout after an unknown signature is not known, so the signature alone is shown. The
        // span makes a one-element table of the single definition.
        rows = BuildFieldRows(image, *data, FieldPlace::Section, std::span(&kSignatureField, 1));
    }
    return rows;
}
} // namespace

int ShowDebugDirectory(const CPeDocument& document, CViewRows& out, int nIndex) {
    const CPeImage& image = document.Image();
    ImagePos entry = GetDebugEntry(image, nIndex);
    if (!entry)
        return 0;
    std::vector<FieldRow> rows =
        BuildFieldRows(image, *entry, FieldPlace::Section, kDebugEntryFields);
    // For other types the data is not decoded, and the entry's own rows are the whole view.
    if (GetDebugType(image, *entry) == debug_directory::kTypeCodeView) {
        std::vector<FieldRow> codeView = CodeViewRows(image, *entry);
        rows.insert(rows.end(), codeView.begin(), codeView.end());
    }
    for (const FieldRow& row : rows)
        out.AddFieldRow(row);
    return static_cast<int>(rows.size());
}
