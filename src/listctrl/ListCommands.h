#pragma once
// The field list's four commands and what runs them: an item of the list's
// menu or a Ctrl key. Each window's list does the commands; which one runs is
// decided here once.

// A list view that can do the four commands.
class CListCommandTarget {
public:
    virtual ~CListCommandTarget() = default;
    virtual void OnSelectAll() = 0;
    virtual void OnCopyRows() = 0;
    virtual void OnCopyCell() = 0;
    // Opens the find dialog; does nothing while one is open.
    virtual void OnFind() = 0;
};

// Runs the command of the list menu's item nCommand; false, running nothing,
// for any other command (0, a closed menu, included).
bool RunListCommand(int nCommand, CListCommandTarget& target);
// Runs the command of a key press (ListCommandForKey); false when the key is
// left to the list.
bool RunListKeyCommand(int nKey, bool bCtrlDown, CListCommandTarget& target);
