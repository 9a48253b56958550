#pragma once
// The structure tree pane: a tree view over node records, its own or those
// the main dialog's presenter owns. A left
// mouse click anywhere on a node's row reports that node; a right click selects
// the node under the mouse (or clears the selection) and reports it. Moving the
// selection with the keyboard reports nothing.

#include "qt/main/PeTreeModel.h"
#include "views/PeTreeContent.h"

#include <QTreeView>

class CPeImage;

class CPeTreeCtrl : public QTreeView {
    Q_OBJECT
public:
    explicit CPeTreeCtrl(QWidget* pParent = nullptr);
    ~CPeTreeCtrl() override;

    // The records shown: the tree's own until ShowContent names others.
    const CPeTreeContent& Content() const { return m_model.Tree(); }
    CPeTreeModel& Model() { return m_model; }

    // kTreeNoItem when hParent is no node of the tree.
    TreeItem InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent);
    void DeleteAllNodes();
    // The node's kind and, through nIndex, its index; -1 for both for no node.
    std::optional<NodeKind> GetNodeKind(const QModelIndex& index, int& nIndex) const;
    void ExpandAll(TreeItem hItem);
    void ExpandDefault();
    // Rebuilds the nodes from the image and opens them as the tree says.
    void BuildTree(const CPeImage& image);
    // Shows these records from now on, opened as each says; they must outlive
    // the tree or be replaced first.
    void ShowContent(const CPeTreeContent& content);
    // The handle of the node at index; kTreeNoItem for an invalid index.
    TreeItem NodeOf(const QModelIndex& index) const;

    // The node of the whole row under pt (viewport coordinates), wherever on
    // the row pt lies; invalid below the last row.
    QModelIndex RowAt(const QPoint& pt) const;
    // The selected node; invalid when none is selected.
    QModelIndex SelectedNode() const;

signals:
    void NodeClicked(const QModelIndex& index);
    void NodeRightClicked(const QModelIndex& index, const QPoint& ptGlobal);

protected:
    // Lines and buttons, also at the root, whatever the style draws.
    void drawBranches(QPainter* pPainter, const QRect& rect,
                      const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    // Shift+F10 and the Menu key open the selected node's menu, as a right
    // click on it does; the keys that move the selection leave the list alone.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void ShowOwnContent();
    // The menu of the selected node, under its text.
    void OpenSelectedNodeMenu();

    // Opens or closes every node of the view as its record says.
    void ApplyExpansion(const QModelIndex& parent);

    CPeTreeContent m_content;
    CPeTreeModel m_model;
    bool m_bLeftPressed = false;
    bool m_bRightPressed = false;
    // A menu key this view took itself: the platform's context menu event
    // that may follow it opens nothing more.
    bool m_bMenuKeyTaken = false;
};
