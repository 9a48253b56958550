/*
 * Makes the rows of a resource's content list and holds the fallback decoder, a hex dump. Every
 * row starts with the file address and the RVA of its bytes, worked out in one helper. The dump
 * goes through the data in 16-byte steps up to a row limit and then leaves a notice.
 */
#include "views/ResourceContent.h"

#include "image/WalkLimits.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"

#include <string>
#include <utility>

FieldRow ContentRow(const CPeImage& image, std::uint64_t qwRva, std::string strItem,
                    std::string strValue, std::string strNote) {
    return {FormatFileAddress(image, qwRva), FormatAddress(qwRva), std::move(strItem),
            std::move(strValue), std::move(strNote)};
}

namespace {
constexpr std::uint32_t kDumpRowBytes = 16;

std::string PrintableText(std::basic_string_view<std::uint8_t> bytes) {
    std::string strText;
    // Only printable ASCII is kept, so one byte is always one character and the text lines up with
    // the bytes.
    for (std::uint8_t ch : bytes)
        strText += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '.';
    return strText;
}
} // namespace

CResourceContent DecodeHexDump(const CPeImage& image, const CResourceBytes& data) {
    CResourceContent content;
    // Rounded up so a partial last row counts: 33 bytes give 48 / 16 = 3 rows, and empty data
    // gives none.
    const std::uint64_t qwRows = (data.bytes.size() + kDumpRowBytes - 1) / kDumpRowBytes;
    for (std::uint64_t i = 0; i < qwRows; ++i) {
        // Reached only if a further row exists, so data that exactly fills the limit gets no
        // notice. Here i equals the rows already shown.
        if (i == walk_limits::kMaxResourceDumpRows) {
            content.strNotice = "只显示前 " + std::to_string(i * kDumpRowBytes) + " 字节，资源共 " +
                                std::to_string(data.bytes.size()) + " 字节";
            break;
        }
        const std::size_t cbAt = static_cast<std::size_t>(i * kDumpRowBytes);
        // substr shortens the last row to the bytes that are left.
        auto row = data.bytes.substr(cbAt, kDumpRowBytes);
        content.vecRows.push_back(
            ContentRow(image, std::uint64_t{data.dwRva} + cbAt,
                       std::string("+").append(FormatHex(static_cast<std::uint32_t>(cbAt), 2)),
                       FormatBytes(row), PrintableText(row)));
    }
    return content;
}
