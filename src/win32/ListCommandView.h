#pragma once
// The field list's commands on its rows: menu 135 on a right click, Ctrl+A,
// Ctrl+C and Ctrl+F, copy rows and copy cell through the clipboard, and the
// system's modeless find dialog (FindTextW). The rules are the core's.

#include "listctrl/ListCommands.h"
#include "listctrl/ListFindState.h"
#include "win32/SortListView.h"

#include <commdlg.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

class CListCommandView : public CSortListView, public CListCommandTarget {
public:
    // Shows a message box owned by the list: text, caption.
    using MessageBoxHook = std::function<void(const std::string&, const std::string&)>;
    // Runs a context menu at a screen point and returns the chosen command, 0 for none.
    using PopupMenuHook = std::function<int(HMENU, POINT)>;

    CListCommandView();
    ~CListCommandView() override;

    void SetFindState(CListFindState* pState) { m_pFindState = pState; }
    void SetMessageBoxHook(MessageBoxHook hook) { m_messageBox = std::move(hook); }
    void SetPopupMenuHook(PopupMenuHook hook) { m_popupMenu = std::move(hook); }

    // Right click, item change and key press, passed on by the dialog.
    bool OnCommandNotify(const NMHDR& hdr, LRESULT& lResult);
    void OnListRClick(int nRow, int nColumn, POINT ptScreen);
    // True when the key ran a command; otherwise the list gets it.
    bool OnListKeyDown(int nKey, bool bCtrlDown);
    void RunCommand(int nCommand);

    void OnSelectAll() override;
    void OnCopyRows() override;
    void OnCopyCell() override;
    void OnFind() override;
    // The find dialog's request: Find Next, or its closing.
    void OnFindReplace(const FINDREPLACEW& request);
    // Null while no find dialog is open.
    HWND FindDialog() const { return m_hFindDlg; }

    // The message the find dialog sends its owner, registered once.
    static UINT FindReplaceMessage();

protected:
    bool OnListMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

private:
    bool FindNext();
    // Where the find dialog hides no rows (the found one, when given).
    void PlaceFindDlg(const std::optional<RECT>& rcFoundRow);
    void KeepFoundRowInSight(int nRow);

    CListFindState* m_pFindState = nullptr;
    MessageBoxHook m_messageBox;
    PopupMenuHook m_popupMenu;
    HWND m_hFindDlg = nullptr;
    // The find dialog reads and writes these while it is open.
    FINDREPLACEW m_findReplace{};
    std::array<wchar_t, 256> m_szFindWhat{};
};
