/*
 * Shows the Rich header as rows: the start mark, one row per tool entry, the end mark and the key.
 * FindRichHeader supplies the positions and values, and HeaderRow gives the rows one shape. An
 * image that is not loaded, or has no such header, adds nothing and returns 0.
 */
#include "image/RichHeader.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <cstdio>
#include <string>

namespace {
// The signature lies in the headers, where file offset and RVA agree.
FieldRow HeaderRow(std::uint64_t qwPos, const char* pszDefinition, std::uint32_t dwValue,
                   std::string strNote) {
    return {FormatAddress(qwPos), FormatAddress(qwPos), pszDefinition, FormatHex(dwValue, 4),
            std::move(strNote)};
}

// The product is the high half of dwCompId and the version the low half: 0x00FF0010 reads as
// product 0x00FF (255), version 16.
std::string ToolDetail(const CRichEntry& entry) {
    char szText[96];
    std::snprintf(szText, sizeof szText, "产品ID: 0x%04X (%u), 版本号: %u, 次数: %u",
                  entry.dwCompId >> 16, entry.dwCompId >> 16, entry.dwCompId & 0xFFFF,
                  entry.dwCount);
    return szText;
}

std::string ChecksumDetail(const CRichHeader& header) {
    // The XOR key doubles as the stored checksum, so the computed sum is compared with the key
    // itself.
    if (header.dwChecksum == header.dwKey)
        return "校验和正确";
    return "校验和不符，计算值为 " + FormatHex(header.dwChecksum, 4);
}
} // namespace

int ShowRichHeader(const CPeDocument& document, CViewRows& out) {
    const CPeImage& image = document.Image();
    auto header = image.IsLoaded() ? FindRichHeader(image.Reader()) : std::nullopt;
    if (!header)
        return 0;
    // XOR with the key gives the mark as it is stored in the file, whereas the entries below are
    // shown decoded.
    out.AddFieldRow(HeaderRow(header->dwDansPos, "DWORD  DanS", pe::rich::kDansMark ^ header->dwKey,
                              FormatNote("Rich 头开始标记", "与密钥异或后为 \"DanS\"")));
    for (const CRichEntry& entry : header->entries)
        out.AddFieldRow(HeaderRow(entry.dwPos, "DWORD  CompId, Count", entry.dwCompId,
                                  FormatNote("工具条目(已解密)", ToolDetail(entry))));
    out.AddFieldRow(
        HeaderRow(header->dwRichPos, "DWORD  Rich", pe::rich::kRichMark, "Rich 头结束标记"));
    out.AddFieldRow(HeaderRow(std::uint64_t{header->dwRichPos} + pe::rich::kKey.dwOffset,
                              "DWORD  XorKey", header->dwKey,
                              FormatNote("异或密钥，也是校验和", ChecksumDetail(*header))));
    // The 3 stands for the start mark, the end mark and the key.
    return static_cast<int>(header->entries.size()) + 3;
}
