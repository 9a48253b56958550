// Every broken image of the table through the window: load it, click every
// node of the tree and run every command of every node's context menu. The
// window must show what the core computes for the same bytes, and a file the
// loader refuses must end in the one failure message.

#include "GuiTesting.h"

#include "BrokenImages.h"
#include "TempFile.h"

#include "app/TreeMenus.h"
#include "views/PeListCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

#include "views/ResourcePicture.h"

#include <QImage>

#include <vector>

namespace {
// Every node of the tree, parents before their children.
std::vector<QModelIndex> AllNodes(CPeTreeCtrl& tree) {
    std::vector<QModelIndex> vecNodes;
    std::vector<QModelIndex> vecPending{QModelIndex()};
    while (!vecPending.empty()) {
        const QModelIndex parent = vecPending.back();
        vecPending.pop_back();
        for (int nRow = tree.Model().rowCount(parent) - 1; nRow >= 0; --nRow) {
            const QModelIndex child = tree.Model().index(nRow, 0, parent);
            vecNodes.push_back(child);
            vecPending.push_back(child);
        }
    }
    return vecNodes;
}

class BrokenImageWindow : public testing::TestWithParam<CBrokenImage> {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        const CBrokenImage& image = GetParam();
        m_reference.GetImage().LoadFileBytes(image.Bytes().data(), image.Bytes().size());
    }

    void Reveal(const QModelIndex& index) {
        m_dlg.Tree().expand(index.parent());
        m_dlg.Tree().scrollTo(index);
    }

    // The list and the status line as the core fills them for the same request.
    void ExpectShown(int nExpected, const char* pszWhat, const QModelIndex& index) {
        const std::string strWhat = std::string(pszWhat) + " " +
                                    index.data().toString().toStdString() + " (row " +
                                    std::to_string(index.row()) + ")";
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nExpected))
            << strWhat;
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), m_reference.RowCount()) << strWhat;
        ASSERT_EQ(m_dlg.FieldListModel().columnCount(), m_reference.ColumnCount()) << strWhat;
        const int nLast = m_reference.RowCount() - 1;
        for (int nRow : {0, nLast}) {
            for (int nColumn = 0; nRow >= 0 && nColumn < m_reference.ColumnCount(); ++nColumn) {
                EXPECT_EQ(m_dlg.FieldListModel().index(nRow, nColumn).data().toString(),
                          QString::fromStdString(m_reference.CellText(nRow, nColumn)))
                    << strWhat << " cell " << nRow << ", " << nColumn;
            }
        }
    }

    // The picture command's status line: the picture's size when Qt reads
    // the file the core makes of the resource, else that there is none.
    QString PictureStatus(int nIndex) {
        auto file = PictureFileBytes(m_reference.GetImage(), nIndex);
        QImage image;
        if (file && image.loadFromData(file->data(), static_cast<int>(file->size())))
            return QStringLiteral("图片 : %1 x %2").arg(image.width()).arg(image.height());
        return QStringLiteral("这个资源不是可以显示的图片");
    }

    CTestLumvexDlg m_dlg;
    CPeListCtrl m_reference;
};

TEST_P(BrokenImageWindow, EveryNodeAndEveryDetailCommandShowsWhatTheCoreComputes) {
    const CBrokenImage& image = GetParam();
    CTempFile file(image.Bytes(), ".exe");
    m_dlg.LoadPeFile(QString::fromStdString(file.Path()));
    if (image.m_nLoad != 0) {
        EXPECT_EQ(m_dlg.m_vecMessages.size(), 1u);
        EXPECT_EQ(m_dlg.Tree().Model().rowCount(), 0);
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 0);
        return;
    }
    ASSERT_TRUE(m_dlg.m_vecMessages.empty()) << m_dlg.m_vecMessages[0].m_strText.toStdString();

    int nMenus = 0;
    for (const QModelIndex& index : AllNodes(m_dlg.Tree())) {
        int nIndex = -1;
        const int nKind = m_dlg.Tree().GetNodeKind(index, nIndex);
        ASSERT_NE(nKind, -1);
        Reveal(index);
        if (nKind != static_cast<int>(NodeKind::Group)) {
            ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index));
            ASSERT_NO_FATAL_FAILURE(
                ExpectShown(m_reference.ShowView(nKind, nIndex), "view", index));
        }
        const TreeMenu* pMenu = FindTreeMenu(nKind);
        if (pMenu == nullptr)
            continue;
        for (const TreeMenuItem& item : pMenu->m_items) {
            m_dlg.m_strMenuChoice = QString::fromUtf8(item.m_pszText);
            const QString strStatusBefore = m_dlg.StatusLine().text();
            ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index), Qt::RightButton);
            ASSERT_EQ(m_dlg.m_nMenus, ++nMenus) << item.m_pszText;
            if (item.m_eAction == TreeMenuAction::Picture) {
                // Greyed out, and so not chosen, where the resource is no picture.
                const bool bPicture = nKind == static_cast<int>(NodeKind::ResourceData) &&
                                      PictureFileBytes(m_reference.GetImage(), nIndex).has_value();
                EXPECT_EQ(m_dlg.m_listDisabledMenuTexts.contains(QString::fromUtf8(item.m_pszText)),
                          !bPicture);
                EXPECT_EQ(m_dlg.StatusLine().text(),
                          bPicture ? PictureStatus(nIndex) : strStatusBefore)
                    << item.m_pszText;
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(
                ExpectShown(m_reference.ShowDetailList(nKind, nIndex, item.m_nSelector),
                            item.m_pszText, index));
        }
    }
    EXPECT_TRUE(m_dlg.m_vecMessages.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageWindow, testing::ValuesIn(BrokenImages()),
                         [](const testing::TestParamInfo<CBrokenImage>& paramInfo) {
                             return paramInfo.param.m_strName;
                         });
} // namespace
