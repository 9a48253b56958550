#include "image/DebugWalk.h"
#include "image/DirectoryLayout.h"
#include "image/WalkLimits.h"
#include "views/DebugTypeName.h"
#include "views/DirectoryFieldTable.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using namespace pe::debug_dir;
namespace cv = pe::codeview;

constexpr std::array<DirectoryFieldDef, 8> kDebugEntryFields = {{
    {{kCharacteristics, FieldValue::Hex, 4, "DWORD  Characteristics", "保留，通常为0"}},
    {{kTimeDateStamp, FieldValue::Hex, 4, "DWORD  TimeDateStamp", "创建时间", TimeStampDetail}},
    {{kMajorVersion, FieldValue::Hex, 2, "WORD   MajorVersion", "调试数据格式的主版本号"}},
    {{kMinorVersion, FieldValue::Hex, 2, "WORD   MinorVersion", "调试数据格式的次版本号"}},
    {{kType, FieldValue::Hex, 4, "DWORD  Type", "调试数据类型", DebugTypeName}},
    {{kSizeOfData, FieldValue::Hex, 4, "DWORD  SizeOfData", "调试数据的大小"}},
    {{kAddressOfRawData, FieldValue::Hex, 4, "DWORD  AddressOfRawData",
      "调试数据在内存中的RVA。如果是0,调试数据不映射到内存。"}},
    {{kPointerToRawData, FieldValue::Hex, 4, "DWORD  PointerToRawData", "调试数据在文件中的偏移"}},
}};

std::string SignatureDetail(std::uint32_t dwSignature) {
    if (dwSignature == cv::kRsdsSignature)
        return "RSDS";
    if (dwSignature == cv::kNb10Signature)
        return "NB10";
    return "未知格式";
}

constexpr DirectoryFieldDef kSignatureField = {
    {cv::kSignature, FieldValue::Hex, 4, "DWORD  CvSignature", "CodeView签名", SignatureDetail}};
constexpr std::array<DirectoryFieldDef, 2> kRsdsFields = {{
    kSignatureField,
    {{cv::kRsdsAge, FieldValue::Hex, 4, "DWORD  Age", "PDB文件的修改次数"}},
}};
constexpr std::array<DirectoryFieldDef, 4> kNb10Fields = {{
    kSignatureField,
    {{cv::kNb10Offset, FieldValue::Hex, 4, "DWORD  Offset", "CodeView数据的偏移，通常为0"}},
    {{cv::kNb10TimeSignature, FieldValue::Hex, 4, "DWORD  Signature", "PDB文件的签名(时间)",
      TimeStampDetail}},
    {{cv::kNb10Age, FieldValue::Hex, 4, "DWORD  Age", "PDB文件的修改次数"}},
}};

// The registry's text of a GUID: Data1, Data2 and Data3 little-endian, then
// Data4's eight bytes in order.
std::string GuidText(std::basic_string_view<std::uint8_t> b) {
    char szText[40];
    std::snprintf(szText, sizeof szText,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return szText;
}

FieldRow TextRow(const CPeImage& image, std::uint64_t qwPos, const char* pszDefinition,
                 std::string strValue, const char* pszNote) {
    return {FormatFileAddress(image, qwPos), FormatAddress(qwPos), pszDefinition,
            std::move(strValue), pszNote};
}

FieldRow PathRow(const CPeImage& image, std::uint64_t qwPos) {
    auto path = image.Reader().Text(qwPos, walk_limits::kMaxPdbPathLength);
    return TextRow(image, qwPos, "CHAR   PdbFileName[]",
                   path ? FormatImageText(*path) : std::string(kUnreadableCell), "PDB文件路径");
}

std::vector<FieldRow> CodeViewRows(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos data = GetDebugData(image, dwEntry);
    if (!data)
        return {{kUnreadableCell, kUnreadableCell, "DWORD  CvSignature", kUnreadableCell,
                 "CodeView数据未映射到内存(AddressOfRawData为0)"}};
    auto signature = image.Reader().U32(*data);
    if (signature == cv::kNb10Signature) {
        std::vector<FieldRow> rows = BuildDirectoryRows(image, *data, kNb10Fields);
        rows.push_back(PathRow(image, std::uint64_t{*data} + cv::kNb10Path));
        return rows;
    }
    if (signature != cv::kRsdsSignature)
        return BuildDirectoryRows(image, *data, std::span(&kSignatureField, 1));
    std::vector<FieldRow> rows = BuildDirectoryRows(image, *data, kRsdsFields);
    const std::uint64_t qwGuid = std::uint64_t{*data} + cv::kRsdsGuid;
    auto guid = image.Reader().Bytes(qwGuid, cv::kGuidSize);
    rows.insert(rows.begin() + 1,
                TextRow(image, qwGuid, "GUID   Signature",
                        guid ? GuidText(*guid) : std::string(kUnreadableCell), "PDB文件的GUID"));
    rows.push_back(PathRow(image, std::uint64_t{*data} + cv::kRsdsPath));
    return rows;
}
} // namespace

int CPeListCtrl::ShowDebugDirectory(int nIndex) {
    const CPeImage& image = GetImage();
    ImagePos entry = GetDebugEntry(image, nIndex);
    if (!entry)
        return 0;
    std::vector<FieldRow> rows = BuildDirectoryRows(image, *entry, kDebugEntryFields);
    if (GetDebugType(image, *entry) == kTypeCodeView) {
        std::vector<FieldRow> codeView = CodeViewRows(image, *entry);
        rows.insert(rows.end(), codeView.begin(), codeView.end());
    }
    return AddFieldRows(*this, rows);
}
