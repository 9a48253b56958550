// Resources that are text: a manifest, one row per line, and a string table
// block of 16 counted UTF-16 strings.

#include "cmn/Utf16Text.h"
#include "image/WalkLimits.h"
#include "views/Formatting.h"
#include "views/ResourceContent.h"

#include <algorithm>
#include <string>

namespace {
// Counted strings in one block; also the stride between the first IDs of neighbouring blocks in
// DecodeStringTable.
constexpr std::uint32_t kStringsPerBlock = 16;

// The size test runs first, so std::equal never reads past the end of bytes. The cast matters
// where char is signed: '\xFF' would otherwise compare as -1 and never equal 0xFF.
bool StartsWith(std::basic_string_view<std::uint8_t> bytes, std::string_view strPrefix) {
    return bytes.size() >= strPrefix.size() &&
           std::equal(strPrefix.begin(), strPrefix.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}
} // namespace

// Both encodings become one UTF-8 string first, so a single loop splits the lines.
CResourceContent DecodeManifest(const CPeImage& image, const CResourceBytes& data) {
    CResourceContent content;
    std::basic_string_view<std::uint8_t> bytes = data.bytes;
    std::size_t cbSkip = 0;
    std::string strText;
    if (StartsWith(bytes, "\xFF\xFE")) {
        strText = Utf16ToUtf8(bytes.substr(2));
    } else {
        // The mark is dropped from the text but kept in cbSkip, so the first line's address
        // becomes dwRva + 3.
        if (StartsWith(bytes, "\xEF\xBB\xBF"))
            cbSkip = 3;
        strText.assign(reinterpret_cast<const char*>(bytes.data() + cbSkip), bytes.size() - cbSkip);
    }
    // Addresses are those of UTF-8 text; a UTF-16 manifest gives its lines'
    // numbers but not their places.
    const bool bPlaces = !StartsWith(bytes, "\xFF\xFE");
    std::size_t cbLine = 0;
    std::uint32_t nLine = 0;
    // A newline at the very end adds no empty row: "a\nb\n" gives two rows, and an empty text
    // gives none.
    while (cbLine < strText.size()) {
        std::size_t cbEnd = strText.find('\n', cbLine);
        if (cbEnd == std::string::npos)
            cbEnd = strText.size();
        // Tested only when another line is waiting, so a text with exactly the limit's number of
        // lines is not marked as cut.
        if (nLine == walk_limits::kMaxResourceTextRows) {
            content.cut = CWalkCut{"kMaxResourceTextRows", nLine, nLine + 1ull};
            break;
        }
        std::string strLine = strText.substr(cbLine, cbEnd - cbLine);
        // Lines ending in CR LF lose both characters; a CR elsewhere in the line stays.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        ++nLine;
        const std::uint64_t qwAt = data.dwRva + (bPlaces ? cbSkip + cbLine : 0);
        content.vecRows.push_back(ContentRow(image, qwAt, std::to_string(nLine), std::move(strLine),
                                             "第 " + std::to_string(nLine) + " 行"));
        cbLine = cbEnd + 1;
    }
    return content;
}

// Each string is a 16-bit count followed by that many units, without a terminator, so a string can
// only be found by walking over all those before it.
CResourceContent DecodeStringTable(const CPeImage& image, const CResourceBytes& data,
                                   std::optional<std::uint16_t> wNameId) {
    CResourceContent content;
    const CImageReader reader(data.bytes.data(), data.bytes.size());
    std::uint64_t qwAt = 0;
    for (std::uint32_t i = 0; i < kStringsPerBlock; ++i) {
        // When the data ends before the next count, the rows collected so far are the result.
        auto cUnits = reader.U16(qwAt);
        if (!cUnits)
            break;
        const std::uint64_t qwText = qwAt + 2;
        const std::uint64_t cbWanted = std::uint64_t{*cUnits} * 2;
        // A count may promise more than the data holds: 10 units want 20 bytes, and if 6 are left,
        // 3 units are shown and the note says so.
        const std::uint64_t cbHave = reader.ItemsThatFit(qwText, 1);
        const std::uint64_t cb = cbWanted < cbHave ? cbWanted : cbHave;
        std::string strValue =
            Utf16ToUtf8(reader.Bytes(qwText, cb).value_or(std::basic_string_view<std::uint8_t>()));
        // Block IDs start at 1: name ID 7 and index 3 give (7 - 1) * 16 + 3 = 99. A missing ID, or
        // 0, which would wrap the unsigned subtraction, falls back to the index as "#3".
        std::string strItem =
            wNameId && *wNameId > 0
                ? std::string("ID ").append(std::to_string(
                      (static_cast<std::uint32_t>(*wNameId) - 1) * kStringsPerBlock + i))
                : std::string("#").append(std::to_string(i));
        std::string strNote = std::to_string(*cUnits) + " 个字符";
        if (cb < cbWanted)
            strNote += "，超出资源数据，只显示其中的部分";
        content.vecRows.push_back(ContentRow(image, data.dwRva + qwAt, std::move(strItem),
                                             std::move(strValue), std::move(strNote)));
        qwAt = qwText + cb;
    }
    return content;
}
