#pragma once
// Tells a view of a sortable list (a table model) what is about to change and
// what has changed, so it can bracket each change the way its toolkit expects.
// Both calls name the same range; no call is made for an empty range.

enum class ListChangeKind {
    ColumnsInserted, // columns [m_nFirst, m_nLast] added at the end
    ColumnsRemoved,  // columns [m_nFirst, m_nLast] removed
    RowsInserted,    // rows [m_nFirst, m_nLast] added at the end
    RowsRemoved,     // rows [m_nFirst, m_nLast] removed
    RowsSorted,      // rows [m_nFirst, m_nLast] reordered; see LastSortOrder()
    SortChanged,     // the sort column or direction changed; headings [m_nFirst, m_nLast]
                     // may draw differently (a click sends this, then RowsSorted)
};

struct ListChange {
    ListChangeKind m_eKind;
    int m_nFirst;
    int m_nLast;
};

class CListObserver {
public:
    virtual ~CListObserver() = default;
    // Before the change: counts and texts are still the old ones.
    virtual void OnListChanging(const ListChange& change) = 0;
    // After the change.
    virtual void OnListChanged(const ListChange& change) = 0;
};
