/*
 * Presents a list to Qt views as a flat table and passes its changes on. Reads go straight to the
 * list, with no copy of the rows kept here. The model registers as the list's observer: a report
 * before a change opens the matching Qt operation and the report after it closes that operation.
 * During a bulk change these reports are dropped and one model reset stands for them all. After a
 * sort, persistent indexes are moved to their rows' new places.
 */
#include "qt/listctrl/SortListModel.h"

#include "listctrl/CellDisplayText.h"

#include <vector>

namespace {
Qt::Alignment ToQtAlignment(ColumnAlign eAlign) {
    switch (eAlign) {
    case ColumnAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Left:
        break;
    }
    // Left and any value outside the enum end up here.
    return Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

CSortListModel::CSortListModel(CSortListCtrl& list, QObject* pParent)
    : QAbstractTableModel(pParent), m_list(list) {
    // The list is held by reference and called again in the destructor, so it must outlive the
    // model.
    m_list.SetObserver(this);
}

CSortListModel::~CSortListModel() {
    // Without this the list would go on reporting to a destroyed model.
    m_list.SetObserver(nullptr);
}

int CSortListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; only the root has rows.
    return parent.isValid() ? 0 : m_list.RowCount();
}

int CSortListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.ColumnCount();
}

QVariant CSortListModel::data(const QModelIndex& index, int nRole) const {
    // Turns away invalid indexes, those of another model and those outside the table, so the list
    // is asked only for cells in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (nRole) {
    case Qt::DisplayRole: {
        const std::string_view text = m_list.CellText(index.row(), index.column());
        // A row is one line high: line breaks are drawn as a mark.
        if (HasLineBreak(text)) {
            const std::string strLine = SingleLineText(text);
            return QString::fromUtf8(strLine.data(), static_cast<qsizetype>(strLine.size()));
        }
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(m_list.ColumnAlignment(index.column())));
    case Qt::DecorationRole:
        // Only the first column can carry an image, and a row without one does not reach
        // RowDecoration.
        if (index.column() == 0 && m_list.RowImage(index.row()) != kNoRowImage)
            return RowDecoration(m_list.RowImage(index.row()));
        return {};
    default:
        return {};
    }
}

QVariant CSortListModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    // Vertical headings and sections out of range get the base class's answer; the list is asked
    // only about columns it has.
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= m_list.ColumnCount())
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    switch (nRole) {
    case Qt::DisplayRole:
        return QString::fromStdString(m_list.ColumnTitle(nSection));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(m_list.ColumnAlignment(nSection)));
    default:
        return {};
    }
}

Qt::ItemFlags CSortListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant CSortListModel::RowDecoration(int) const {
    return {};
}

void CSortListModel::BeginBulkChange() {
    // Bulk changes may nest and only the outermost one resets: two begins take the depth from 0 to
    // 2, and the second end brings it back to 0 and closes the reset. A reset drops persistent
    // indexes, so a selection does not survive it.
    if (m_nBulkDepth++ == 0)
        beginResetModel();
}

void CSortListModel::EndBulkChange() {
    // An end without a begin is ignored, so the depth cannot fall below 0.
    if (m_nBulkDepth > 0 && --m_nBulkDepth == 0)
        endResetModel();
}

void CSortListModel::OnListChanging(const ListChange& change) {
    // OnListChanged makes the same test, so a bulk change must not begin or end between the two
    // reports of one change, or a Qt begin call would lack its end.
    if (m_nBulkDepth > 0)
        return;
    switch (change.m_eKind) {
    case ListChangeKind::ColumnsInserted:
        beginInsertColumns(QModelIndex(), change.m_nFirst, change.m_nLast);
        break;
    case ListChangeKind::ColumnsRemoved:
        beginRemoveColumns(QModelIndex(), change.m_nFirst, change.m_nLast);
        break;
    case ListChangeKind::RowsInserted:
        beginInsertRows(QModelIndex(), change.m_nFirst, change.m_nLast);
        break;
    case ListChangeKind::RowsRemoved:
        beginRemoveRows(QModelIndex(), change.m_nFirst, change.m_nLast);
        break;
    case ListChangeKind::RowsSorted:
        // Sent while the rows are still in the old order, so that views can save what they hold by
        // index.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        break;
    case ListChangeKind::SortChanged:
        // Qt has no signal for a heading about to change; the report afterwards is enough.
        break;
    }
}

void CSortListModel::OnListChanged(const ListChange& change) {
    if (m_nBulkDepth > 0)
        return;
    switch (change.m_eKind) {
    case ListChangeKind::ColumnsInserted:
        endInsertColumns();
        break;
    case ListChangeKind::ColumnsRemoved:
        endRemoveColumns();
        break;
    case ListChangeKind::RowsInserted:
        endInsertRows();
        break;
    case ListChangeKind::RowsRemoved:
        endRemoveRows();
        break;
    case ListChangeKind::RowsSorted:
        // Runs once the list is in its new order but before layoutChanged, when views look up
        // their indexes again.
        RemapPersistentRows();
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        break;
    case ListChangeKind::SortChanged:
        emit headerDataChanged(Qt::Horizontal, change.m_nFirst, change.m_nLast);
        break;
    }
}

// Selections and the current cell follow their rows through a sort.
void CSortListModel::RemapPersistentRows() {
    // The order names the old row for each new one and is inverted here: {2, 0, 1} becomes {1, 2,
    // 0}, so a selection on old row 0 moves to row 1. Entries out of range are skipped, and old
    // rows that are not named keep -1.
    const std::vector<int>& vecOldOfNew = m_list.LastSortOrder();
    std::vector<int> vecNewOfOld(vecOldOfNew.size(), -1);
    for (std::size_t nNew = 0; nNew < vecOldOfNew.size(); ++nNew) {
        const int nOld = vecOldOfNew[nNew];
        if (nOld >= 0 && static_cast<std::size_t>(nOld) < vecNewOfOld.size())
            vecNewOfOld[static_cast<std::size_t>(nOld)] = static_cast<int>(nNew);
    }
    const QModelIndexList listOld = persistentIndexList();
    QModelIndexList listNew;
    listNew.reserve(listOld.size());
    for (const QModelIndex& old : listOld) {
        // A negative row turns into a huge unsigned number and fails the range check below.
        const std::size_t nOld = static_cast<std::size_t>(old.row());
        const int nNew = nOld < vecNewOfOld.size() ? vecNewOfOld[nOld] : -1;
        // A row without a new place gets an invalid index and is not left out, as both lists must
        // match entry by entry.
        listNew.append(nNew < 0 ? QModelIndex() : index(nNew, old.column()));
    }
    changePersistentIndexList(listOld, listNew);
}
