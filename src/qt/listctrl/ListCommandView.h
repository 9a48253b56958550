#pragma once
// The sortable list view with the list commands of the field list: context
// menu 135 (select all, copy rows, copy the current cell, find), Ctrl+A,
// Ctrl+C and Ctrl+F, the focused row followed as the row a search starts
// from, and the modeless find dialog. Lists without these commands (the task
// manager's) use CSortListView itself.
//
// The current row and column, the find text and the options live in a
// CListFindState of the list's owner; the view only reads and moves them.

#include "listctrl/ListCommands.h"
#include "qt/listctrl/FindDlg.h"
#include "qt/listctrl/SortListView.h"

#include <QMenu>
#include <QPointer>
#include <QRect>

#include <optional>

struct CListFindState;

class CListCommandView : public CSortListView, public CListCommandTarget {
    Q_OBJECT
public:
    explicit CListCommandView(QWidget* pParent = nullptr);
    ~CListCommandView() override;

    // Not owned; it must outlive the view. Without one, right clicks, copying
    // one cell and find do nothing.
    void SetFindState(CListFindState* pState) { m_pFindState = pState; }

    // A right click on (nRow, nColumn); nRow is -1 below the rows. Shows the
    // menu at ptGlobal unless the list has no current row to act from.
    void OnListRClick(int nRow, int nColumn, const QPoint& ptGlobal);
    // The current index moved; a row that gains the focus becomes the row a
    // search starts from.
    void OnListItemChanged(const QModelIndex& current, const QModelIndex& previous);
    // True when the key ran a command.
    bool OnListKeyDown(int nKey, bool bCtrlDown);

    void OnSelectAll() override;
    void OnCopyRows() override;
    void OnCopyCell() override;
    void OnFind() override;
    void OnFindReplace(const FindRequest& request);
    // Selects and shows the next match; false when there is none.
    bool FindNext();

    // Null while no find dialog is open.
    CFindDlg* FindDlg() const { return m_pFindDlg; }
    // Menu 135. It pops up without blocking; the chosen command runs later.
    QMenu& ListMenu() { return m_menuList; }

    void setSelectionModel(QItemSelectionModel* pSelectionModel) override;

signals:
    // The find found nothing: the owner shows this text in a message box with
    // only an OK button and no icon.
    void MessageBoxRequested(const QString& strText);

protected:
    bool OnListKeyPress(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void CreateListMenu();
    void RunCommand(int nCommand);
    void ShowRow(int nRow);
    // Puts the find dialog where it hides no row (FindDlgPlacement.h); with
    // the found row's place on the screen when a search hid it.
    void PlaceFindDlg(const std::optional<QRect>& rcFoundRow);
    void KeepFoundRowInSight(int nRow);

    CListFindState* m_pFindState = nullptr;
    QMenu m_menuList;
    QPointer<CFindDlg> m_pFindDlg;
};
