#pragma once
// A table model over the rows of a CSortListCtrl. The list keeps the texts; the
// model only hands them out by index and turns the list's change reports into
// the model signals Qt expects.

#include "listctrl/SortListCtrl.h"

#include <QAbstractTableModel>

class CSortListModel : public QAbstractTableModel, public CListObserver {
    Q_OBJECT
public:
    explicit CSortListModel(CSortListCtrl& list, QObject* pParent = nullptr);
    ~CSortListModel() override;

    CSortListCtrl& List() { return m_list; }
    const CSortListCtrl& List() const { return m_list; }
    // The heading's width in pixels, as the column spec text gives it.
    int ColumnWidth(int nColumn) const { return m_list.ColumnWidth(nColumn); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation,
                        int nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Refilling a list adds its rows one by one; inside a bulk change the model
    // reports one reset instead, so a view of 100 000 rows lays itself out once.
    void BeginBulkChange();
    void EndBulkChange();

    void OnListChanging(const ListChange& change) override;
    void OnListChanged(const ListChange& change) override;

protected:
    // What a row's first cell shows for its small-image index; lists with an
    // image list map the index to an icon here.
    virtual QVariant RowDecoration(int nImage) const;

private:
    void RemapPersistentRows();

    CSortListCtrl& m_list;
    int m_nBulkDepth = 0;
};

// Opens a bulk change for the lifetime of the guard.
class CSortListBulkChange {
public:
    explicit CSortListBulkChange(CSortListModel& model) : m_model(model) {
        m_model.BeginBulkChange();
    }
    ~CSortListBulkChange() { m_model.EndBulkChange(); }
    CSortListBulkChange(const CSortListBulkChange&) = delete;
    CSortListBulkChange& operator=(const CSortListBulkChange&) = delete;

private:
    CSortListModel& m_model;
};
