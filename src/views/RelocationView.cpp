#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PlainRowWriter.h"
#include "views/Views.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace pe;

namespace {
// The cells of a filler entry.
constexpr const char* kNoValue = "-";

// Indexed by the entry's high 4 bits.
constexpr std::array<const char*, 16> kRelocationTypeNames = {
    "ABSOLUTE",     "HIGH",         "LOW",          "HIGHLOW",        "HIGHADJ", "MIPS_JMPADDR",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "MIPS_JMPADDR16", "DIR64",   "UnKnow Type!",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "UnKnow Type!",
};

std::string SectionDetail(const CFieldContext& context) {
    // The value is empty when the field could not be read, and then no section can be looked up.
    std::string strSection =
        context.value ? context.image.GetSectionNameOfRva(*context.value) : kUnreadableCell;
    return "In Section: \"" + strSection + "\"";
}

// A SizeOfBlock below 10 gives a count of 0 or below, shown as it is.
std::string ItemCountDetail(const CFieldContext& context) {
    const std::int32_t nCount =
        context.image.GetRelocationEntryCount(static_cast<std::uint32_t>(context.qwRecord));
    // "ItemCount: 0x%X / %d".
    CShortText detail;
    detail.Append("ItemCount: 0x")
        .AppendHex(static_cast<std::uint32_t>(nCount), 1)
        .Append(" / ")
        .AppendDecimal(nCount);
    return detail.ToString();
}

// The entry array has no single value to show, so its detail is the item count instead.
constexpr std::array<FieldDef, 3> kBlockFields = {{
    {relocation_block::kVirtualAddress, FieldValue::Hex, "DWORD  VirtualAddress",
     "重定位数据开始地址", SectionDetail},
    {relocation_block::kSizeOfBlock, FieldValue::Hex, "DWORD  SizeOfBlock", "重定位块的长度"},
    {relocation_block::kTypeOffset, FieldValue::Array, "WORD   TypeOffset", "重定位项数组",
     ItemCountDetail},
}};

// "%s(%d)" of the type's name and number, for each of the 16 types, each in
// 16 bytes or more so that a row copies it in one move.
struct CTypeText {
    char szText[24] = {};
    std::size_t cbText = 0;
};
const std::array<CTypeText, 16>& TypeTexts() {
    static const std::array<CTypeText, 16> s_texts = [] {
        std::array<CTypeText, 16> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            CShortText text;
            text.Append(kRelocationTypeNames[i])
                .Append("(")
                .AppendDecimal(static_cast<std::int64_t>(i))
                .Append(")");
            const std::string_view view = text.View();
            std::memcpy(texts[i].szText, view.data(),
                        std::min(view.size(), sizeof texts[i].szText));
            texts[i].cbText = std::min(view.size(), sizeof texts[i].szText);
        }
        return texts;
    }();
    return s_texts;
}

// A block whose page starts on a page and lies in one section's range (or
// in none) has RVAs and file addresses that differ from entry to entry only
// in the last three digits, which are the entry's offset: the three cells
// "0x000ooo", "0x%08X" of the RVA and of the file address are the page's
// digits with the offset's three put in.
struct CPageCells {
    bool bShared = false;
    // The three cells and their gaps, and where each takes the three digits.
    char szCells[48] = {};
    std::size_t cbCells = 0;
    std::array<std::size_t, 3> digitPlaces{};
};

// The cells of one entry's row, each followed by the gap: written straight
// to where the rows go where the list offers that, else into a buffer of
// its own (CPlainRowWriter). The cells are hex digits, decimal digits and
// the type names, plain text. Each is stored in whole words that may reach
// past its end: the next cell or the gap overwrites the excess. The write
// position stays a local: a store through it could otherwise be any member's.
class CEntryCells {
public:
    static constexpr int kCells = 6;
    // Six cells of at most CShortText's capacity, the row's marks, and the
    // word that a cell's last store may reach past it.
    static constexpr std::size_t kMaxBytes = kCells * (CShortText::kCapacity + 4) + 4 + 16;

    CEntryCells(char* p, const CRowMark& gap) : m_p(p), m_gap(gap) {}
    char* End() const { return m_p; }

    // "%d" of the entry's number.
    void AddNumber(std::uint64_t qwText, std::size_t cbDigits) {
        char* p = m_p;
        std::memcpy(p, &qwText, sizeof qwText);
        Close(p, cbDigits);
    }
    void AddType(const CTypeText& type) {
        char* p = m_p;
        std::memcpy(p, type.szText, 16);
        if (type.cbText > 16)
            std::memcpy(p + 16, type.szText + 16, type.cbText - 16);
        Close(p, type.cbText);
    }
    // "0x%06X" of an offset below 0x1000, from its eight digits.
    void AddEntryOffset(std::uint64_t qwDigits) {
        // Five zero digits and three digits; the second zero becomes the x.
        const std::uint64_t qwText = (qwDigits & ~std::uint64_t{0xFF00}) | std::uint64_t{'x'} << 8;
        char* p = m_p;
        std::memcpy(p, &qwText, sizeof qwText);
        Close(p, 8);
    }
    // "0x%08X", from the eight digits of CShortText::HexWord.
    void AddHexDigits(std::uint64_t qwDigits) {
        char* p = m_p;
        const std::uint16_t wPrefix = '0' | 'x' << 8;
        std::memcpy(p, &wPrefix, sizeof wPrefix);
        std::memcpy(p + 2, &qwDigits, sizeof qwDigits);
        Close(p, 10);
    }
    // "0x%016llX".
    void AddHexQword(std::uint64_t qwValue) {
        char* p = m_p;
        const std::uint16_t wPrefix = '0' | 'x' << 8;
        std::memcpy(p, &wPrefix, sizeof wPrefix);
        CShortText::PutHexQword(p + 2, qwValue);
        Close(p, 18);
    }
    // The page's three address cells with the entry's three offset digits in each.
    void AddPageCells(const CPageCells& page, std::uint32_t dwOffsetDigits) {
        char* p = m_p;
        std::memcpy(p, page.szCells, sizeof page.szCells);
        // Each digit store takes the gap's first byte behind it along.
        const std::uint32_t dwDigitsAndGap =
            dwOffsetDigits | static_cast<std::uint32_t>(static_cast<unsigned char>(m_gap.First()))
                                 << 24;
        for (const std::size_t nPlace : page.digitPlaces)
            std::memcpy(p + nPlace, &dwDigitsAndGap, sizeof dwDigitsAndGap);
        m_p = p + page.cbCells;
    }
    void Add(std::string_view text) {
        char* p = m_p;
        std::memcpy(p, text.data(), text.size());
        Close(p, text.size());
    }

private:
    void Close(char* p, std::size_t cb) { m_p = m_gap.PutAt(p + cb); }

    char* m_p;
    const CRowMark m_gap;
};

// "%d" of 1, 2, 3 and on as eight digits in one word, first digit first in
// memory, each from the one before by a carry through its last digits: no
// division per digit for each of a block's entries. A block holds fewer
// than 10^8 entries.
class CEntryNumber {
public:
    void Next() {
        // Byte k of the swapped word is digit k from the right.
        std::uint64_t qwDigits = __builtin_bswap64(m_qwPadded);
        int nDigit = 0;
        while (nDigit < 8 && ((qwDigits >> (8 * nDigit)) & 0xFF) == '9') {
            qwDigits -= std::uint64_t{9} << (8 * nDigit);
            ++nDigit;
        }
        if (nDigit < 8)
            qwDigits += std::uint64_t{1} << (8 * nDigit);
        m_cbDigits = std::max<std::size_t>(m_cbDigits, static_cast<std::size_t>(nDigit) + 1);
        m_qwPadded = __builtin_bswap64(qwDigits);
        // Little-endian: shifting down drops the leading zeros from the front.
        m_qwText = m_qwPadded >> (8 * (8 - m_cbDigits));
    }
    const std::uint64_t& Text() const { return m_qwText; }
    std::size_t Digits() const { return m_cbDigits; }

private:
    std::uint64_t m_qwPadded = 0x3030303030303030ULL; // "00000000"
    std::uint64_t m_qwText = 0;
    std::size_t m_cbDigits = 1;
};

// The page's cells with the gap of the rows, where the page's digits are shared.
CPageCells PageCells(const CPeImage& image, std::uint32_t dwPage, const CRowMark& gap,
                     CPeImage::CRvaOffsetHint& hint) {
    constexpr std::uint32_t kPageEnd = 0xFFF;
    CPageCells page;
    if ((dwPage & kPageEnd) != 0 || dwPage > 0xFFFFFFFF - kPageEnd)
        return page;
    const std::uint32_t dwFile = image.RvaToOffset(dwPage, hint);
    if (!hint.bValid || hint.dwFirst > dwPage || hint.dwLast < dwPage + kPageEnd ||
        (dwFile & kPageEnd) != 0 || dwFile > 0xFFFFFFFF - kPageEnd)
        return page;
    page.bShared = true;
    // The last three digits of each cell end where its gap starts.
    CEntryCells cells(page.szCells, gap);
    cells.AddEntryOffset(CShortText::HexWord(0));
    page.digitPlaces[0] = static_cast<std::size_t>(cells.End() - page.szCells) - gap.cbBytes - 3;
    cells.AddHexDigits(CShortText::HexWord(dwPage));
    page.digitPlaces[1] = static_cast<std::size_t>(cells.End() - page.szCells) - gap.cbBytes - 3;
    cells.AddHexDigits(CShortText::HexWord(dwFile));
    page.digitPlaces[2] = static_cast<std::size_t>(cells.End() - page.szCells) - gap.cbBytes - 3;
    page.cbCells = static_cast<std::size_t>(cells.End() - page.szCells);
    return page;
}

// The three digits of each offset below 0x1000, first digit first in memory.
const std::array<std::uint32_t, 0x1000>& OffsetDigits() {
    static const std::array<std::uint32_t, 0x1000> s_digits = [] {
        std::array<std::uint32_t, 0x1000> digits{};
        for (std::uint16_t w = 0; w < digits.size(); ++w)
            digits[w] = static_cast<std::uint32_t>(CShortText::HexWord(w) >> 40);
        return digits;
    }();
    return s_digits;
}
} // namespace

int ShowRelocationBlock(const CPeDocument& document, CViewRows& out, int nIndex) {
    return ShowFieldTable(document, out, document.Image().GetRelocationBlock(nIndex),
                          FieldPlace::Section, kBlockFields);
}

int ShowRelocationEntryList(const CPeDocument& document, CViewRows& out, int nIndex) {
    const CPeImage& image = document.Image();
    if (!image.HasRelocationDirectory())
        return -1;
    ImagePos block = image.GetRelocationBlock(nIndex);
    if (!block)
        return -2;
    const CImageReader& reader = image.Reader();
    auto virtualAddress = reader.Field(*block, relocation_block::kVirtualAddress);
    if (!virtualAddress)
        return -2;

    // The next block's list is asked for next, and its page is far from this
    // one's: fetched now, its values are in the cache by then.
    // (A block was found at nIndex, so nIndex + 1 does not overflow.)
    if (ImagePos next = image.GetRelocationBlock(nIndex + 1))
        if (auto nextPage = reader.Field(*next, relocation_block::kVirtualAddress))
            reader.Prefetch(*nextPage, 0x1000);
    // Kept from block to block: a list per block would allocate them each time.
    thread_local std::vector<std::uint16_t> offsets;
    thread_local std::vector<std::uint16_t> types;
    const bool bPe32Plus = IsPe32Plus(reader);
    WalkCut cut;
    image.SplitRelocationEntries(block, offsets, types, &cut);
    out.ReserveRows(types.size() + 1);
    // The targets lie in one page: one section lookup serves them all.
    CPeImage::CRvaOffsetHint offsetHint;
    CPlainRowWriter rows(out, CEntryCells::kCells, CEntryCells::kMaxBytes);
    const CPageCells page = PageCells(image, *virtualAddress, rows.Gap(), offsetHint);
    const std::array<std::uint32_t, 0x1000>& offsetDigits = OffsetDigits();
    CEntryNumber number;
    const std::array<CTypeText, 16>& typeTexts = TypeTexts();
    for (std::size_t i = 0; i < types.size(); ++i) {
        number.Next();
        char* pRow = rows.Row();
        CEntryCells cells(pRow, rows.Gap());
        cells.AddNumber(number.Text(), number.Digits());
        cells.AddType(typeTexts[types[i] & 0xF]);
        if (types[i] == 0) {
            // A filler entry patches nothing.
            for (int nCell = 2; nCell < CEntryCells::kCells; ++nCell)
                cells.Add(kNoValue);
            rows.EndRow(cells.End());
            continue;
        }
        // Summed in 64 bits: a page near 4 GiB must not wrap round to the image's start.
        const std::uint64_t qwTarget = std::uint64_t{*virtualAddress} + offsets[i];
        if (page.bShared) {
            cells.AddPageCells(page, offsetDigits[offsets[i] & 0xFFF]);
        } else {
            cells.AddEntryOffset(CShortText::HexWord(offsets[i]));
            if (qwTarget <= 0xFFFFFFFF) {
                const auto dwTarget = static_cast<std::uint32_t>(qwTarget);
                cells.AddHexDigits(CShortText::HexWord(dwTarget));
                cells.AddHexDigits(CShortText::HexWord(image.RvaToOffset(dwTarget, offsetHint)));
            } else {
                cells.Add(AddressText(qwTarget));
                cells.Add(FileAddressText(image, qwTarget, offsetHint));
            }
        }
        // A PE32+ image's DIR64 entry patches 8 bytes; every other entry, and
        // all of a PE32 image's, show the 4 bytes there.
        if (bPe32Plus && types[i] == relocation_block::kTypeDir64) {
            if (auto value = reader.U64(qwTarget))
                cells.AddHexQword(*value);
            else
                cells.Add(kUnreadableCell);
        } else if (auto value = reader.U32(qwTarget)) {
            cells.AddHexDigits(CShortText::HexWord(*value));
        } else {
            cells.Add(kUnreadableCell);
        }
        rows.EndRow(cells.End());
    }
    rows.Flush();
    out.AddWalkCutRow(cut);
    return static_cast<int>(types.size());
}
