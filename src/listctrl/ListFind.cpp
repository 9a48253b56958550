/*
 * Searches cell texts byte by byte while respecting UTF-8 character boundaries. MatchCell and
 * FindNext both prepare the pattern, folded unless case matters, and pass it to MatchFolded, which
 * folds only the cell; a pattern handed over unfolded would miss matches. FindNext prepares its
 * pattern once for the whole search and moves the shared state only after a match, so that the
 * next call carries on from there.
 */
#include "listctrl/ListFind.h"

#include "cmn/oxl_Log.h"

#include <string>

namespace {
bool IsAsciiAlnum(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Replaces bytes one for one, so positions in the folded text are also positions in the original.
// Bytes of multi-byte characters are 0x80 or above and never fall in the range.
std::string FoldAsciiCase(std::string_view strText) {
    std::string strFolded(strText);
    for (char& ch : strFolded)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return strFolded;
}

bool IsContinuationByte(unsigned char by) {
    return (by & 0xC0) == 0x80;
}

// Bytes a UTF-8 sequence starting with by claims after itself.
std::size_t TrailCount(unsigned char by) {
    // C0, C1 and F5 to FF cannot start a well-formed sequence, so they fall through to 0, as ASCII
    // and continuation bytes do.
    if (by >= 0xC2 && by <= 0xDF)
        return 1;
    if (by >= 0xE0 && by <= 0xEF)
        return 2;
    if (by >= 0xF0 && by <= 0xF4)
        return 3;
    return 0;
}

// Length of the character at nPos: a well-formed UTF-8 sequence, or else one
// byte, so a stray byte of a broken text is a character of its own.
std::size_t CharLength(std::string_view strText, std::size_t nPos) {
    const std::size_t nTrail = TrailCount(static_cast<unsigned char>(strText[nPos]));
    // A sequence cut off by the end of the text counts as single bytes; this test also keeps the
    // loop below inside the text.
    if (nTrail == 0 || nTrail >= strText.size() - nPos)
        return 1;
    for (std::size_t i = 1; i <= nTrail; ++i)
        if (!IsContinuationByte(static_cast<unsigned char>(strText[nPos + i])))
            return 1;
    return nTrail + 1;
}

// The first occurrence of strPattern in strText that starts and ends on a
// character boundary; npos when there is none.
std::size_t FindOnBoundaries(std::string_view strText, std::string_view strPattern) {
    // The end position is tried too, so an empty pattern is found even in an empty cell.
    for (std::size_t nPos = 0; nPos <= strText.size();) {
        if (strText.substr(nPos).starts_with(strPattern)) {
            const std::size_t nEnd = nPos + strPattern.size();
            // The occurrence's end must be the start of a character as well.
            std::size_t nBoundary = nPos;
            // Steps over whole characters and may overshoot nEnd. A pattern of the bytes E4 BD in
            // the text E4 BD A0 ends at 2, but the walk lands on 3, so this occurrence is refused.
            while (nBoundary < nEnd)
                nBoundary += CharLength(strText, nBoundary);
            if (nBoundary == nEnd)
                return nPos;
        }
        // CharLength reads the byte at nPos, so it must not be called at the end of the text.
        if (nPos == strText.size())
            break;
        nPos += CharLength(strText, nPos);
    }
    return std::string_view::npos;
}

bool MatchFolded(std::string_view strPattern, std::string_view strCell, bool bMatchCase,
                 bool bWholeWord) {
    const std::string strFoldedCell = bMatchCase ? std::string(strCell) : FoldAsciiCase(strCell);
    const std::size_t nPos = FindOnBoundaries(strFoldedCell, strPattern);
    if (nPos == std::string_view::npos)
        return false;
    if (!bWholeWord)
        return true;
    // Only ASCII letters and digits touch a word, so a match beside a Chinese character still
    // counts as whole. "cat" in "concat cat" fails, because the first occurrence follows an 'n'.
    const std::size_t nEnd = nPos + strPattern.size();
    if (nPos > 0 && IsAsciiAlnum(strFoldedCell[nPos - 1]))
        return false;
    if (nEnd < strFoldedCell.size() && IsAsciiAlnum(strFoldedCell[nEnd]))
        return false;
    return true;
}
} // namespace

bool MatchCell(std::string_view strPattern, std::string_view strCell, bool bMatchCase,
               bool bWholeWord) {
    const std::string strFoldedPattern =
        bMatchCase ? std::string(strPattern) : FoldAsciiCase(strPattern);
    return MatchFolded(strFoldedPattern, strCell, bMatchCase, bWholeWord);
}

// The start row may lie outside the list. Downwards, a negative start means row 0 and one past the
// end finds nothing; upwards, a start past the end means the last row and a negative one finds
// nothing.
std::optional<ListCell> FindNext(CListFindState& state, const std::vector<RowRecord>& vecRows,
                                 int nColumnCount) {
    const int nRows = static_cast<int>(vecRows.size());
    const int nStart = state.m_nCurItem;
    const std::string strPattern =
        state.m_bMatchCase ? state.m_strFindText : FoldAsciiCase(state.m_strFindText);
    auto matches = [&](int nRow, int nColumn) {
        return MatchFolded(strPattern, vecRows[static_cast<std::size_t>(nRow)].Text(nColumn),
                           state.m_bMatchCase, state.m_bWholeWord);
    };

    std::optional<ListCell> found;
    if (state.m_bSearchDown) {
        if (nStart >= nRows)
            return std::nullopt;
        // Setting found ends both loops, but nRow still steps once more, so the result is read
        // from found and not from the counters.
        for (int nRow = nStart > 0 ? nStart : 0; nRow < nRows && !found; ++nRow)
            for (int nColumn = 0; nColumn < nColumnCount && !found; ++nColumn)
                if (matches(nRow, nColumn))
                    found = ListCell{nRow, nColumn};
    } else {
        if (nStart < 0)
            return std::nullopt;
        for (int nRow = nStart < nRows - 1 ? nStart : nRows - 1; nRow >= 0 && !found; --nRow)
            for (int nColumn = nColumnCount - 1; nColumn >= 0 && !found; --nColumn)
                if (matches(nRow, nColumn))
                    found = ListCell{nRow, nColumn};
    }
    if (!found)
        return std::nullopt;

    state.m_nCurSubItem = found->m_nColumn;
    LogTrace("找到了 Item: %d, subItem: %d", found->m_nRow, found->m_nColumn);
    // Steps past the row found, or the next search would return it again. A match in row 0 going
    // up leaves -1, which ends further upward searches.
    state.m_nCurItem = state.m_bSearchDown ? found->m_nRow + 1 : found->m_nRow - 1;
    return found;
}
