/*
 * Sorted columns accumulate as owner-drawn until deleting the header's items clears them all
 * together.
 */
#include "listctrl/SortHeaderState.h"

void CSortHeaderState::SetSortImage(int nColumn, bool bAscending) {
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    m_setOwnerDrawn.insert(nColumn);
}

void CSortHeaderState::OnItemsDeleted() {
    m_setOwnerDrawn.clear();
}
