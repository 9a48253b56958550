#pragma once
// What the sort header knows: the column and direction of the last sort, and
// which of its items draw themselves (a clicked column stays owner-drawn until
// its item is deleted, and shows no triangle once another column is sorted).

#include <set>

class CSortHeaderState {
public:
    // Stores the sort column and direction and switches that item to owner draw.
    void SetSortImage(int nColumn, bool bAscending);
    // The header's items were deleted; the sort column and direction remain.
    void OnItemsDeleted();

    int SortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }
    bool IsOwnerDrawn(int nColumn) const { return m_setOwnerDrawn.count(nColumn) != 0; }
    // Only an owner-drawn item draws the triangle, and only for the sort column.
    bool ShowsTriangle(int nColumn) const {
        return nColumn == m_nSortColumn && IsOwnerDrawn(nColumn);
    }

private:
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    std::set<int> m_setOwnerDrawn;
};
