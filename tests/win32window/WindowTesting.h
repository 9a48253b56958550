#pragma once
// Driving the Win32 window in the tests: message pumping, the texts of list,
// tree and menu items, clicks at an item's place and Ctrl key presses.

#include "views/PeTreeContent.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

// Dispatches whatever the thread's queue holds.
void PumpMessages();

// A cell as the owner-data list view shows it: the control asks its owner.
std::string ListCellText(HWND hList, int nRow, int nColumn);
int ListColumnCount(HWND hList);
std::vector<std::string> ListHeadings(HWND hList);
// Every row of the list as the control shows it, cell by cell.
std::vector<std::vector<std::string>> ListRows(HWND hList);

std::string TreeItemText(HWND hTree, HTREEITEM hItem);
// Every item of the tree in depth-first order, closed ones included: a
// closed node that has no children yet is opened and closed again.
std::vector<HTREEITEM> TreeItems(HWND hTree);
// The middle of the item's label in screen coordinates.
POINT TreeItemScreenPoint(HWND hTree, HTREEITEM hItem);

// The items of a pop-up menu: text and command, a separator as ("", 0).
std::vector<std::pair<std::string, int>> MenuItems(HMENU hPopup);

// A key pressed with Ctrl held, as the list's window procedure sees it.
void SendCtrlKey(HWND hWnd, int nKey);

// A notification as its control would send it to the dialog.
LRESULT SendItemNotify(HWND hDlg, HWND hControl, UINT nCode, int nItem, int nSubItem);

// The first node of the kind and view index below node, depth first; null for none.
const PeTreeNode* FindTreeNode(const PeTreeNode& node, NodeKind eKind, int nIndex);
