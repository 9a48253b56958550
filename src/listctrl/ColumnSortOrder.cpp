/*
 * Works out a row order without moving a row. One pass over the column's cells finds which kinds
 * of text occur; that picks the leanest key that still compares as CompareCellTexts does, and
 * OrderByKeys parses each cell into such a key, merge sorts the keys and hands back the row
 * indices they carry. Columns of mixed kinds fall back to MixedKey, which holds every parsed form
 * at once. Some keys point into the rows' own texts, so the rows must not change while a sort
 * runs.
 */
#include "listctrl/ColumnSortOrder.h"

#include "listctrl/RowCompare.h"
#include "listctrl/RowSort.h"
#include "listctrl/TextNumbers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {
// Everything the comparison may read of a text in a column of mixed kinds.
struct MixedKey {
    const char* pszText; // the row's own zero-terminated copy
    double dNumber = 0.0;
    CellDate date;
    std::uint64_t qwHex = 0;
    bool bNumberText = false;
    bool bDateText = false;
    bool bHexText = false;
};

MixedKey MakeMixedKey(std::string_view strText) {
    // The values follow the member order of MixedKey. All forms are read up front, even those that
    // do not fit the text, because the other key of a pair may decide the kind.
    return {strText.data(),        LeadingDouble(strText.data()), ReadCellDate(strText),
            HexTextValue(strText), IsNumberText(strText),         IsDateText(strText),
            IsHexText(strText)};
}

// As CompareCellTexts: the first key decides the kind, descending swaps the operands.
int CompareMixedKeys(const MixedKey& key1, const MixedKey& key2, bool bAscending) {
    // Only the operands swap for descending; the kind tests below keep asking key1. Swapping the
    // whole call, as InDirection does, would let the other text choose the kind.
    const MixedKey& keyA = bAscending ? key1 : key2;
    const MixedKey& keyB = bAscending ? key2 : key1;
    if (key1.bNumberText)
        return CompareNumbers(keyA.dNumber, keyB.dNumber);
    if (key1.bDateText)
        return CompareCellDates(keyA.date, keyB.date);
    // One hex text is not enough: against any other kind of text it is compared as plain text.
    if (key1.bHexText && key2.bHexText)
        return CompareHexValues(keyA.qwHex, keyB.qwHex);
    return CompareTexts(keyA.pszText, keyB.pszText);
}

// Keys side by side, as small as the column allows: the merge passes then walk
// memory in order instead of chasing every row's text array.
template <typename Key, typename MakeKey, typename CompareKeys>
std::vector<int> OrderByKeys(const std::vector<RowRecord>& vecRows, int nColumn, MakeKey makeKey,
                             CompareKeys compareKeys) {
    struct KeyedRow {
        Key key;
        int nRow;
    };
    std::vector<KeyedRow> vecKeyed;
    vecKeyed.reserve(vecRows.size());
    for (std::size_t i = 0; i < vecRows.size(); ++i)
        vecKeyed.push_back({makeKey(vecRows[i].Text(nColumn)), static_cast<int>(i)});
    // Keys that compare equal give 0 in both directions, so ties keep their row order even when
    // descending. Cells "5", "3", "5" give 1, 0, 2 ascending and 0, 2, 1 descending.
    StableMergeSort(vecKeyed, [&compareKeys](const KeyedRow& row1, const KeyedRow& row2) {
        return compareKeys(row1.key, row2.key);
    });
    std::vector<int> vecOrder;
    vecOrder.reserve(vecKeyed.size());
    for (const KeyedRow& row : vecKeyed)
        vecOrder.push_back(row.nRow);
    return vecOrder;
}

// Of one kind, a column compares the same whichever text comes first.
template <typename Key, typename Compare> auto InDirection(Compare compare, bool bAscending) {
    return [compare, bAscending](const Key& key1, const Key& key2) {
        return bAscending ? compare(key1, key2) : compare(key2, key1);
    };
}
} // namespace

std::vector<int> ColumnSortOrder(const std::vector<RowRecord>& vecRows, int nColumn,
                                 bool bAscending) {
    bool bAnyNumber = false;
    bool bAnyDate = false;
    bool bAnyText = false;
    bool bAnyHex = false;
    // Starts true and is cleared by the first cell that is not hex. Without rows it stays true,
    // but the number case is tested earlier and returns an empty order.
    bool bAllHex = true;
    for (const RowRecord& row : vecRows) {
        const std::string_view strText = row.Text(nColumn);
        if (IsNumberText(strText))
            bAnyNumber = true;
        else if (IsDateText(strText))
            bAnyDate = true;
        else
            bAnyText = true;
        // Asked apart from the chain above: a hex text holds an 'x', so it is neither number nor
        // date and has already set bAnyText.
        const bool bHex = IsHexText(strText);
        bAnyHex = bAnyHex || bHex;
        bAllHex = bAllHex && bHex;
    }

    // Empty cells count as numbers, so a column of numbers and blanks stays here, while a column
    // of dates with one blank cell needs mixed keys.
    if (!bAnyDate && !bAnyText)
        return OrderByKeys<double>(
            vecRows, nColumn,
            [](std::string_view strText) { return LeadingDouble(strText.data()); },
            InDirection<double>(CompareNumbers, bAscending));
    if (!bAnyNumber && !bAnyText)
        return OrderByKeys<CellDate>(
            vecRows, nColumn, [](std::string_view strText) { return ReadCellDate(strText); },
            InDirection<CellDate>(CompareCellDates, bAscending));
    if (bAllHex)
        return OrderByKeys<std::uint64_t>(
            vecRows, nColumn, [](std::string_view strText) { return HexTextValue(strText); },
            InDirection<std::uint64_t>(CompareHexValues, bAscending));
    // A single hex cell rules this case out, since two hex texts compare by value even in a column
    // of plain texts.
    if (!bAnyNumber && !bAnyDate && !bAnyHex)
        return OrderByKeys<const char*>(
            vecRows, nColumn, [](std::string_view strText) { return strText.data(); },
            InDirection<const char*>(
                [](const char* pszA, const char* pszB) { return CompareTexts(pszA, pszB); },
                bAscending));
    return OrderByKeys<MixedKey>(vecRows, nColumn, MakeMixedKey,
                                 [bAscending](const MixedKey& key1, const MixedKey& key2) {
                                     return CompareMixedKeys(key1, key2, bAscending);
                                 });
}
