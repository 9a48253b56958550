#include "WindowTesting.h"

#include "cmn/platform/WideText_win32.h"

#include <array>
#include <cstring>

void PumpMessages() {
    MSG msg;
    // PeekMessageW returns false on an empty queue instead of waiting, so the loop ends once there
    // is nothing left.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

std::string ListCellText(HWND hList, int nRow, int nColumn) {
    std::array<wchar_t, 1024> szText{};
    LVITEMW item{};
    // This message takes the row as its parameter and the column from iSubItem, so no mask is
    // needed.
    item.iSubItem = nColumn;
    item.pszText = szText.data();
    // The size counts the closing null, so a cell gives at most 1023 characters.
    item.cchTextMax = static_cast<int>(szText.size());
    ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(nRow),
                   reinterpret_cast<LPARAM>(&item));
    return Utf8FromWide(szText.data());
}

int ListColumnCount(HWND hList) {
    return Header_GetItemCount(ListView_GetHeader(hList));
}

std::vector<std::string> ListHeadings(HWND hList) {
    std::vector<std::string> vecHeadings;
    for (int nColumn = 0; nColumn < ListColumnCount(hList); ++nColumn) {
        std::array<wchar_t, 256> szText{};
        LVCOLUMNW column{};
        // Unlike the cell query, this one fills only the fields named in the mask.
        column.mask = LVCF_TEXT;
        column.pszText = szText.data();
        column.cchTextMax = static_cast<int>(szText.size());
        ::SendMessageW(hList, LVM_GETCOLUMNW, static_cast<WPARAM>(nColumn),
                       reinterpret_cast<LPARAM>(&column));
        vecHeadings.push_back(Utf8FromWide(szText.data()));
    }
    return vecHeadings;
}

std::vector<std::vector<std::string>> ListRows(HWND hList) {
    std::vector<std::vector<std::string>> vecRows;
    const int nColumns = ListColumnCount(hList);
    for (int nRow = 0; nRow < ListView_GetItemCount(hList); ++nRow) {
        std::vector<std::string> vecCells;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn)
            vecCells.push_back(ListCellText(hList, nRow, nColumn));
        vecRows.push_back(std::move(vecCells));
    }
    return vecRows;
}

std::string TreeItemText(HWND hTree, HTREEITEM hItem) {
    std::array<wchar_t, 512> szText{};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = szText.data();
    item.cchTextMax = static_cast<int>(szText.size());
    ::SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return Utf8FromWide(szText.data());
}

namespace {
bool ShowsButton(HWND hTree, HTREEITEM hItem) {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    return TreeView_GetItem(hTree, &item) && item.cChildren != 0;
}

void CollectItems(HWND hTree, HTREEITEM hFirst, std::vector<HTREEITEM>& vecItems) {
    for (HTREEITEM hItem = hFirst; hItem != nullptr;
         hItem = TreeView_GetNextSibling(hTree, hItem)) {
        vecItems.push_back(hItem);
        // A closed node gets its children when it first opens, as for a user.
        if (TreeView_GetChild(hTree, hItem) == nullptr && ShowsButton(hTree, hItem)) {
            TreeView_Expand(hTree, hItem, TVE_EXPAND);
            TreeView_Expand(hTree, hItem, TVE_COLLAPSE);
        }
        CollectItems(hTree, TreeView_GetChild(hTree, hItem), vecItems);
    }
}
} // namespace

std::vector<HTREEITEM> TreeItems(HWND hTree) {
    std::vector<HTREEITEM> vecItems;
    CollectItems(hTree, TreeView_GetRoot(hTree), vecItems);
    return vecItems;
}

POINT TreeItemScreenPoint(HWND hTree, HTREEITEM hItem) {
    // A closed parent hides the item: open the way to it first.
    for (HTREEITEM hParent = TreeView_GetParent(hTree, hItem); hParent != nullptr;
         hParent = TreeView_GetParent(hTree, hParent))
        TreeView_Expand(hTree, hParent, TVE_EXPAND);
    TreeView_EnsureVisible(hTree, hItem);
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    RECT rc{};
    std::memcpy(&rc, &hItem, sizeof(hItem));
    ::SendMessageW(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    // The rectangle is in client coordinates, so a label from 20 to 60 gives x = 40 before the
    // conversion to the screen. The TRUE above limits it to the text.
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hTree, &pt);
    return pt;
}

std::vector<std::pair<std::string, int>> MenuItems(HMENU hPopup) {
    std::vector<std::pair<std::string, int>> vecItems;
    const int nCount = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < nCount; ++i) {
        std::array<wchar_t, 256> szText{};
        ::GetMenuStringW(hPopup, static_cast<UINT>(i), szText.data(),
                         static_cast<int>(szText.size()), MF_BYPOSITION);
        // An item that opens a submenu has no command and reports -1, which is stored as 0.
        const UINT nId = ::GetMenuItemID(hPopup, i);
        vecItems.emplace_back(Utf8FromWide(szText.data()),
                              nId == static_cast<UINT>(-1) ? 0 : static_cast<int>(nId));
    }
    return vecItems;
}

// The key message itself says nothing about Ctrl, which a handler looks up in the thread's key
// state. That state is changed just for the send and then restored, so later keys are not taken
// for Ctrl keys.
void SendCtrlKey(HWND hWnd, int nKey) {
    std::array<BYTE, 256> keys{};
    ::GetKeyboardState(keys.data());
    const BYTE bOld = keys[VK_CONTROL];
    // The high bit marks a key as held down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys.data());
    ::SendMessageW(hWnd, WM_KEYDOWN, static_cast<WPARAM>(nKey), 0);
    keys[VK_CONTROL] = bOld;
    ::SetKeyboardState(keys.data());
}

LRESULT SendItemNotify(HWND hDlg, HWND hControl, UINT nCode, int nItem, int nSubItem) {
    NMITEMACTIVATE notify{};
    notify.hdr.hwndFrom = hControl;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hControl));
    notify.hdr.code = nCode;
    notify.iItem = nItem;
    notify.iSubItem = nSubItem;
    // The structure begins with the NMHDR that every notification has, so the dialog can read the
    // code first and the item after it.
    return ::SendMessageW(hDlg, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

const PeTreeNode* FindTreeNode(const PeTreeNode& node, NodeKind eKind, int nIndex) {
    for (const auto& pChild : node.vecChildren) {
        if (pChild->nKind == eKind && pChild->nViewIndex == nIndex)
            return pChild.get();
        if (const PeTreeNode* pFound = FindTreeNode(*pChild, eKind, nIndex))
            return pFound;
    }
    return nullptr;
}
