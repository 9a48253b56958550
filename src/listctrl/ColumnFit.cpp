#include "listctrl/ColumnFit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Line breaks are drawn as a mark (CellDisplayText.h), wider than a blank.
bool IsLineBreak(unsigned char ch) {
    return ch == '\r' || ch == '\n';
}
} // namespace

long long TextWidthBound(std::string_view text, const CTextWidthBound& bound) {
    long long llWidth = 0;
    for (char ch : text) {
        const auto by = static_cast<unsigned char>(ch);
        if (by < 0x80)
            llWidth += IsLineBreak(by) ? bound.nOther : bound.arrAscii[by];
        else if ((by & 0xC0) != 0x80)
            llWidth += bound.nOther;
    }
    return llWidth;
}

CWidestText WidestColumnText(const CSortListCtrl& list, int nColumn, const CTextWidthBound& bound,
                             const std::function<int(std::string_view)>& measure) {
    const int nRows = list.RowCount();
    const long long llScale = std::max(bound.nScale, 1);
    std::vector<std::pair<long long, int>> vecBounds; // bound, row
    vecBounds.reserve(static_cast<std::size_t>(nRows));
    for (int nRow = 0; nRow < nRows; ++nRow)
        vecBounds.emplace_back(TextWidthBound(list.CellText(nRow, nColumn), bound), nRow);
    // A heap hands out the largest bound first; most lists stop after a few.
    std::make_heap(vecBounds.begin(), vecBounds.end());
    CWidestText widest;
    auto end = vecBounds.end();
    int nMeasured = 0;
    while (end != vecBounds.begin() &&
           (widest.nRow < 0 || vecBounds.front().first > widest.nWidth * llScale)) {
        if (nMeasured == kMaxMeasuredTexts) {
            // The bound left stands for the texts not measured.
            const long long llPixels = (vecBounds.front().first + llScale - 1) / llScale;
            widest = {static_cast<int>(std::min<long long>(llPixels, 0x7FFFFFFF)),
                      vecBounds.front().second};
            break;
        }
        const int nRow = vecBounds.front().second;
        std::pop_heap(vecBounds.begin(), end);
        --end;
        ++nMeasured;
        const int nWidth = measure(list.CellText(nRow, nColumn));
        if (widest.nRow < 0 || nWidth > widest.nWidth)
            widest = {nWidth, nRow};
    }
    return widest;
}
