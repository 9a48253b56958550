#include "qt/main/PeTreeModel.h"

CPeTreeModel::CPeTreeModel(const CPeTreeContent& tree, QObject* pParent)
    : QAbstractItemModel(pParent), m_pTree(&tree) {}

const PeTreeNode* CPeTreeModel::NodeAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<const PeTreeNode*>(index.internalPointer());
}

const PeTreeNode* CPeTreeModel::ParentNodeOf(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_pTree->Root();
    return parent.column() == 0 ? NodeAt(parent) : nullptr;
}

QModelIndex CPeTreeModel::IndexOf(TreeItem hItem) const {
    const PeTreeNode* pNode = m_pTree->FindNode(hItem);
    if (pNode == nullptr || pNode == m_pTree->Root())
        return {};
    return createIndex(pNode->nIndex, 0, const_cast<PeTreeNode*>(pNode));
}

QModelIndex CPeTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const {
    if (nColumn != 0)
        return {};
    const PeTreeNode* pParent = ParentNodeOf(parent);
    const PeTreeNode* pChild = pParent != nullptr ? pParent->ChildAt(nRow) : nullptr;
    if (pChild == nullptr)
        return {};
    return createIndex(nRow, 0, const_cast<PeTreeNode*>(pChild));
}

QModelIndex CPeTreeModel::parent(const QModelIndex& child) const {
    const PeTreeNode* pNode = NodeAt(child);
    if (pNode == nullptr || pNode->pParent == nullptr || pNode->pParent == m_pTree->Root())
        return {};
    // A node's index is its row among its siblings.
    const PeTreeNode* pParent = pNode->pParent;
    return createIndex(pParent->nIndex, 0, const_cast<PeTreeNode*>(pParent));
}

int CPeTreeModel::rowCount(const QModelIndex& parent) const {
    const PeTreeNode* pParent = ParentNodeOf(parent);
    return pParent != nullptr ? pParent->ChildCount() : 0;
}

int CPeTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CPeTreeModel::data(const QModelIndex& index, int nRole) const {
    const PeTreeNode* pNode = NodeAt(index);
    if (pNode == nullptr || nRole != Qt::DisplayRole)
        return {};
    // Names come from the image as bytes; invalid UTF-8 shows as replacement marks.
    return QString::fromUtf8(pNode->strText.data(), static_cast<qsizetype>(pNode->strText.size()));
}

Qt::ItemFlags CPeTreeModel::flags(const QModelIndex& index) const {
    const PeTreeNode* pNode = NodeAt(index);
    if (pNode == nullptr)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool CPeTreeModel::BeginAppend(TreeItem hParent) {
    const PeTreeNode* pParent = m_pTree->FindNode(hParent);
    if (pParent == nullptr)
        return false;
    beginInsertRows(IndexOf(hParent), pParent->ChildCount(), pParent->ChildCount());
    return true;
}
