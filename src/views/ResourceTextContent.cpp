// Resources that are text: a manifest, one row per line, and a string table
// block of 16 counted UTF-16 strings.

#include "cmn/Utf16Text.h"
#include "image/WalkLimits.h"
#include "listctrl/CellCap.h"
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

CResourceContent DecodeManifest(const CPeImage& image, const CResourceBytes& data) {
    CResourceContent content;
    std::basic_string_view<std::uint8_t> bytes = data.bytes;
    // UTF-16 counts in pairs of bytes; its lines' numbers are given but not
    // their places, as the addresses are those of UTF-8 text.
    const bool bUtf16 = StartsWith(bytes, "\xFF\xFE");
    const std::size_t cbSkip = bUtf16 ? 2 : StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    const std::size_t cbUnit = bUtf16 ? 2 : 1;
    bytes.remove_prefix(cbSkip);
    std::size_t cbLine = 0;
    std::uint32_t nLine = 0;
    while (cbLine < bytes.size()) {
        if (nLine == walk_limits::kMaxResourceTextRows) {
            content.cut = CWalkCut{"kMaxResourceTextRows", nLine, nLine + 1ull};
            break;
        }
        // A line is read one unit past the cell's cap and no further: the cap
        // bounds what the decoder scans, not only what it shows.
        const std::size_t cbScan = std::min(bytes.size() - cbLine, (kMaxCellBytes + 1) * cbUnit);
        std::size_t cbEnd = cbLine;
        while (cbEnd + cbUnit <= cbLine + cbScan &&
               !(bytes[cbEnd] == '\n' && (!bUtf16 || bytes[cbEnd + 1] == 0)))
            cbEnd += cbUnit;
        const bool bNewline = cbEnd + cbUnit <= cbLine + cbScan;
        const bool bTooLong = !bNewline && cbEnd - cbLine > kMaxCellBytes * cbUnit;
        // The last line ends with the data, an odd byte of UTF-16 too.
        if (!bNewline && !bTooLong)
            cbEnd = bytes.size();
        auto line = bytes.substr(cbLine, cbEnd - cbLine);
        std::string strLine =
            bUtf16 ? Utf16ToUtf8(line)
                   : std::string(reinterpret_cast<const char*>(line.data()), line.size());
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        CapCellText(strLine);
        ++nLine;
        const std::uint64_t qwAt = data.dwRva + (bUtf16 ? 0 : cbSkip + cbLine);
        content.vecRows.push_back(ContentRow(image, qwAt, std::to_string(nLine), std::move(strLine),
                                             "第 " + std::to_string(nLine) + " 行"));
        if (bTooLong) {
            content.strNotice = "第 " + std::to_string(nLine) + " 行超过 " +
                                std::to_string(kMaxCellBytes) + " 字节，其后的内容不再读取";
            break;
        }
        cbLine = cbEnd + cbUnit;
    }
    return content;
}

CResourceContent DecodeStringTable(const CPeImage& image, const CResourceBytes& data,
                                   std::optional<std::uint16_t> wNameId) {
    CResourceContent content;
    const CImageReader reader(data.bytes.data(), data.bytes.size());
    std::uint64_t qwAt = 0;
    for (std::uint32_t i = 0; i < kStringsPerBlock; ++i) {
        auto cUnits = reader.U16(qwAt);
        if (!cUnits)
            break;
        const std::uint64_t qwText = qwAt + 2;
        const std::uint64_t cbWanted = std::uint64_t{*cUnits} * 2;
        const std::uint64_t cbHave = reader.ItemsThatFit(qwText, 1);
        const std::uint64_t cb = cbWanted < cbHave ? cbWanted : cbHave;
        // Only what the cell can show is read; the next string starts behind
        // the whole one all the same.
        const std::uint64_t cbRead = std::min<std::uint64_t>(cb, (kMaxCellBytes + 1) * 2);
        std::string strValue = Utf16ToUtf8(
            reader.Bytes(qwText, cbRead).value_or(std::basic_string_view<std::uint8_t>()));
        CapCellText(strValue);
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
