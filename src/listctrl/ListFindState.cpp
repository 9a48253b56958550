/*
 * Records where and how the next search runs. Focus and right clicks move its start row, while a
 * find request replaces text and options and leaves that row alone.
 */
#include "listctrl/ListFindState.h"

#include "cmn/oxl_Log.h"

#include <utility>

void CListFindState::OnRowFocused(int nRow) {
    m_nCurItem = nRow;
    LogTrace("Now Seleced Item : %d", nRow);
}

void CListFindState::OnRightClick(int nRow, int nColumn) {
    m_nCurItem = nRow;
    m_nCurSubItem = nColumn;
}

void CListFindState::OnFindRequest(std::string strText, bool bSearchDown, bool bMatchCase,
                                   bool bWholeWord) {
    m_strFindText = std::move(strText);
    m_bSearchDown = bSearchDown;
    m_bMatchCase = bMatchCase;
    m_bWholeWord = bWholeWord;
}
