#pragma once
// A read-only item model over the structure tree's node records. Indexes carry
// the node pointer; the records stay put while the tree lives, and every
// change of the tree goes through the bracketing calls below.

#include "views/PeTreeContent.h"

#include <QAbstractItemModel>

class CPeTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CPeTreeModel(const CPeTreeContent& tree, QObject* pParent = nullptr);

    // Null for an invalid index.
    const PeTreeNode* NodeAt(const QModelIndex& index) const;
    // The invalid index for the root, or for an item that is no node of the tree.
    QModelIndex IndexOf(TreeItem hItem) const;

    QModelIndex index(int nRow, int nColumn,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows another tree; between the rebuild's brackets.
    void SetTree(const CPeTreeContent& tree) { m_pTree = &tree; }
    const CPeTreeContent& Tree() const { return *m_pTree; }

    // Around a rebuild or a clear of the whole tree.
    void BeginRebuild() { beginResetModel(); }
    void EndRebuild() { endResetModel(); }
    // Around appending one child to hParent; false, opening nothing, when
    // hParent is no node of the tree (the tree refuses such an append).
    bool BeginAppend(TreeItem hParent);
    void EndAppend() { endInsertRows(); }

private:
    const PeTreeNode* ParentNodeOf(const QModelIndex& parent) const;

    const CPeTreeContent* m_pTree;
};
