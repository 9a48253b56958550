/*
 * Runs the list's commands from its menu and keys and carries out the find. Both ways in pass this
 * view as the command target. The position and search options sit in the owner's find state, which
 * row changes, right clicks and find requests update and which copying a cell and searching read.
 * The find dialog reports back through OnFindReplace, which stores the request, searches, and then
 * selects, scrolls to and uncovers the row found.
 */
#include "qt/listctrl/ListCommandView.h"

#include "listctrl/FindDlgPlacement.h"
#include "listctrl/ListCommandTexts.h"
#include "listctrl/ListCommands.h"
#include "listctrl/ListCopy.h"
#include "listctrl/ListFind.h"
#include "listctrl/ListFindState.h"
#include "qt/listctrl/ClipboardText.h"
#include "qt/listctrl/SortListModel.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include <string>
#include <vector>

namespace {
PlaceRect ToPlaceRect(const QRect& rc) {
    return {rc.left(), rc.top(), rc.width(), rc.height()};
}

// The length is passed along because a string_view need not end in a null character.
QString MenuText(std::string_view strText) {
    return QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size()));
}
} // namespace

CListCommandView::CListCommandView(QWidget* pParent) : CSortListView(pParent), m_menuList(this) {
    CreateListMenu();
}

CListCommandView::~CListCommandView() {
    // The dialog must not report its closing to a view that is half gone.
    if (m_pFindDlg != nullptr) {
        // The dialog is a child of the view. Deleting it here, while the view's members still
        // exist, keeps the base destructor from doing so later.
        disconnect(m_pFindDlg, nullptr, this, nullptr);
        delete m_pFindDlg;
    }
}

// The table gives the menu's order. Command 0 marks a separator, so it cannot be used for a real
// command.
void CListCommandView::CreateListMenu() {
    const struct {
        std::string_view m_strText;
        int m_nCommand;
    } items[] = {{kMenuSelectAll, kCmdSelectAll},
                 {kMenuCopyRows, kCmdCopyRows},
                 {kMenuCopyCell, kCmdCopyCell},
                 {{}, 0},
                 {kMenuFind, kCmdFind}};
    for (const auto& item : items) {
        if (item.m_nCommand == 0) {
            m_menuList.addSeparator();
            continue;
        }
        QAction* pAction = m_menuList.addAction(MenuText(item.m_strText));
        pAction->setData(item.m_nCommand);
        // Copied into the lambda by value, as the table is gone by the time an action is
        // triggered.
        const int nCommand = item.m_nCommand;
        connect(pAction, &QAction::triggered, this, [this, nCommand] { RunCommand(nCommand); });
    }
}

void CListCommandView::RunCommand(int nCommand) {
    RunListCommand(nCommand, *this);
}

// The base class goes first so that the view already uses the new model. Setting the same model
// twice must not connect twice, or each row change would be reported twice.
void CListCommandView::setSelectionModel(QItemSelectionModel* pSelectionModel) {
    CSortListView::setSelectionModel(pSelectionModel);
    if (pSelectionModel != nullptr)
        connect(pSelectionModel, &QItemSelectionModel::currentChanged, this,
                &CListCommandView::OnListItemChanged, Qt::UniqueConnection);
}

void CListCommandView::OnListItemChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Moving between the cells of one row does not move the focus to a new row.
    if (m_pFindState == nullptr || !current.isValid())
        return;
    // Going from row 3, column 0 to row 3, column 2 reports nothing; going on to row 4 reports 4.
    // The first row to gain the focus has no valid previous index and is reported.
    if (previous.isValid() && previous.row() == current.row())
        return;
    m_pFindState->OnRowFocused(current.row());
}

void CListCommandView::contextMenuEvent(QContextMenuEvent* pEvent) {
    pEvent->accept();
    // Only a right click opens the menu, as it names the cell it acts on.
    if (pEvent->reason() != QContextMenuEvent::Mouse)
        return;
    const QModelIndex index = indexAt(pEvent->pos());
    const int nRow = index.isValid() ? index.row() : -1;
    // Below the rows there is no index, but the column can still be told from x: a click under the
    // second column gives row -1, column 1. Right of the last column it is -1 as well.
    const int nColumn = index.isValid() ? index.column() : columnAt(pEvent->pos().x());
    OnListRClick(nRow, nColumn, pEvent->globalPos());
}

void CListCommandView::OnListRClick(int nRow, int nColumn, const QPoint& ptGlobal) {
    // Without a current row the list has never had a row to act from.
    if (m_pFindState == nullptr || selectionModel() == nullptr ||
        !selectionModel()->currentIndex().isValid())
        return;
    // The click is recorded before the menu opens, because popup returns at once and the chosen
    // command reads the state later.
    m_pFindState->OnRightClick(nRow, nColumn);
    m_menuList.popup(ptGlobal);
}

bool CListCommandView::OnListKeyPress(QKeyEvent* pEvent) {
    // Only Ctrl is passed on, so Ctrl+Shift+A arrives just as Ctrl+A does.
    return OnListKeyDown(pEvent->key(), (pEvent->modifiers() & Qt::ControlModifier) != 0);
}

bool CListCommandView::OnListKeyDown(int nKey, bool bCtrlDown) {
    return RunListKeyCommand(nKey, bCtrlDown, *this);
}

void CListCommandView::OnSelectAll() {
    // Selects without moving the current row.
    selectAll();
}

void CListCommandView::OnCopyRows() {
    CSortListModel* pModel = ListModel();
    if (pModel == nullptr || selectionModel() == nullptr)
        return;
    // Rows are gathered range by range, in the selection's order and not the list's: ranges 5 to 6
    // and then 2 give 5, 6, 2. With nothing selected the vector stays empty and the copy still
    // goes ahead.
    std::vector<int> vecSelected;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int nRow = range.top(); nRow <= range.bottom(); ++nRow)
            vecSelected.push_back(nRow);
    const CSortListCtrl& list = pModel->List();
    CopyTextToClipboard(this, CopyRowsText(list.Rows(), list.ColumnCount(), vecSelected));
}

void CListCommandView::OnCopyCell() {
    CSortListModel* pModel = ListModel();
    if (pModel == nullptr || m_pFindState == nullptr)
        return;
    // The cell comes from the find state, not from the selection model's current index.
    CopyTextToClipboard(this, CopyCellText(pModel->List().Rows(), m_pFindState->m_nCurItem,
                                           m_pFindState->m_nCurSubItem));
}

void CListCommandView::OnFind() {
    if (m_pFindState == nullptr || m_pFindDlg != nullptr)
        return;
    m_pFindDlg = new CFindDlg(*m_pFindState, this);
    connect(m_pFindDlg, &CFindDlg::FindReplace, this, &CListCommandView::OnFindReplace);
    // The size must be settled before placing, which reckons with it, and the place before
    // showing, so that the dialog does not appear elsewhere first.
    m_pFindDlg->adjustSize();
    PlaceFindDlg(std::nullopt);
    m_pFindDlg->show();
}

// Works in screen coordinates throughout, and needs an existing dialog. Before its first show the
// dialog has no frame to measure, hence the borrowed one: a window of 816 by 639 around a content
// of 800 by 600 adds 16 and 39, so a dialog of 400 by 120 counts as 416 by 159.
void CListCommandView::PlaceFindDlg(const std::optional<QRect>& rcFoundRow) {
    const QWidget* pWindow = window();
    const QRect rcWindow = pWindow->frameGeometry();
    // The dialog's frame is taken to be as thick as the window's.
    const QSize sizeFrame = rcWindow.size() - pWindow->geometry().size();
    const QSize sizeDlg = m_pFindDlg->size() + sizeFrame;
    const QRect rcList(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    const std::optional<PlaceRect> rcFound =
        rcFoundRow ? std::optional<PlaceRect>(ToPlaceRect(*rcFoundRow)) : std::nullopt;
    const PlaceRect rcPlace =
        PlaceFindDialog(ToPlaceRect(pWindow->screen()->availableGeometry()), ToPlaceRect(rcWindow),
                        ToPlaceRect(rcList), sizeDlg.width(), sizeDlg.height(), rcFound);
    // A window's position is that of its frame.
    m_pFindDlg->move(rcPlace.m_nLeft, rcPlace.m_nTop);
}

// Where the dialog stays unless it hides the row just found.
void CListCommandView::KeepFoundRowInSight(int nRow) {
    if (m_pFindDlg == nullptr || !m_pFindDlg->isVisible())
        return;
    // The row's place is read after any scrolling, so ShowRow has to run first.
    const QRect rcRow(viewport()->mapToGlobal(QPoint(0, rowViewportPosition(nRow))),
                      QSize(viewport()->width(), rowHeight(nRow)));
    if (m_pFindDlg->frameGeometry().intersects(rcRow))
        PlaceFindDlg(rcRow);
}

void CListCommandView::OnFindReplace(const FindRequest& request) {
    if (request.m_bDialogTerm) {
        // The dialog is still emitting its signal when this runs, so it is deleted later, from the
        // event loop. The pointer is cleared at once, which lets OnFind open a new dialog straight
        // away.
        if (m_pFindDlg != nullptr)
            m_pFindDlg->deleteLater();
        m_pFindDlg = nullptr;
        return;
    }
    if (m_pFindState == nullptr)
        return;
    // Stored before searching, since FindNext and the message take the find text from the state
    // and not from the request.
    m_pFindState->OnFindRequest(request.m_strFindText.toStdString(), request.m_bSearchDown,
                                request.m_bMatchCase, request.m_bWholeWord);
    if (!FindNext())
        emit MessageBoxRequested(
            QString::fromStdString(FormatFindNotFound(m_pFindState->m_strFindText)));
}

bool CListCommandView::FindNext() {
    CSortListModel* pModel = ListModel();
    if (pModel == nullptr || m_pFindState == nullptr || selectionModel() == nullptr)
        return false;
    const CSortListCtrl& list = pModel->List();
    // The leading :: is needed: without it the name would mean this member function. Selecting the
    // match does not change the current index, so OnListItemChanged does not run for it.
    const std::optional<ListCell> found =
        ::FindNext(*m_pFindState, list.Rows(), list.ColumnCount());
    if (!found)
        return false;
    // The found row alone is selected; the focus stays where it was.
    selectionModel()->select(pModel->index(found->m_nRow, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowRow(found->m_nRow);
    KeepFoundRowInSight(found->m_nRow);
    return true;
}

// Scrolls only as far as needed for the row to show at least in part, and
// only up or down.
void CListCommandView::ShowRow(int nRow) {
    // With rows 20 high in a viewport of 200, a top of -10 still shows 10 pixels and nothing
    // moves. A top of -20 or of 200 shows none of the row, so the list scrolls.
    const int nTop = rowViewportPosition(nRow);
    if (nTop + rowHeight(nRow) > 0 && nTop < viewport()->height())
        return;
    // Scrolling to the cell in column 0 could also pull the view sideways, so the horizontal
    // position is saved and put back.
    const int nHorizontal = horizontalScrollBar()->value();
    scrollTo(ListModel()->index(nRow, 0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(nHorizontal);
}
