#pragma once
// The row and column the list commands act on, and the find dialog's text and
// options as they were at the last search (handed back when it opens again).

#include <string>

struct CListFindState {
    // A first search starts at row 0, downwards, without match case or whole word.
    int m_nCurItem = 0;
    int m_nCurSubItem = 0;
    std::string m_strFindText;
    bool m_bSearchDown = true;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;

    // A row gained the focus, so the next search starts there.
    void OnRowFocused(int nRow);
    // A right click on a cell; nRow is -1 below the rows.
    void OnRightClick(int nRow, int nColumn);
    // Find Next pressed in the dialog: keep its text and options.
    void OnFindRequest(std::string strText, bool bSearchDown, bool bMatchCase, bool bWholeWord);
};
