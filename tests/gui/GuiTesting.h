#pragma once
// The main window with every modal interaction replaced by a record, and small
// helpers to find tree nodes and click them as the mouse does.

#include "qt/main/LumvexDlg.h"
#include "qt/main/PictureDlg.h"

#include <QImage>
#include <QMenu>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>
#include <vector>

class CTestLumvexDlg : public CLumvexDlg {
public:
    struct CMessage {
        QString m_strText;
        QString m_strCaption;
    };

    std::vector<CMessage> m_vecMessages;
    QString m_strFileToChoose; // what the open dialog answers; empty cancels
    int m_nOpenDialogs = 0;
    QStringList m_listMenuTexts;         // the items of the last menu shown
    QStringList m_listDisabledMenuTexts; // those of them greyed out
    QString m_strMenuChoice;             // the item to trigger; empty closes the menu
    int m_nMenus = 0;
    int m_nAboutBoxes = 0;
    int m_nHistoryLoads = 0;
    int m_nHistorySaves = 0;
    QString m_strModuleDirAtHistoryLoad;
    QStringList m_listHistoryAdds;
    std::vector<QImage> m_vecPictures; // the pictures the picture dialog would show
    QStringList m_listPictureTitles;   // and its titles

protected:
    void ShowMessageBox(const QString& strText, const QString& strCaption) override;
    QString AskOpenFileName() override;
    void RunTreeMenu(QMenu& menu, const QPoint& ptGlobal) override;
    void RunAboutBox() override { ++m_nAboutBoxes; }
    void RunPictureDlg(CPictureDlg& dlg) override {
        m_vecPictures.push_back(dlg.Picture());
        m_listPictureTitles.append(dlg.windowTitle());
    }
    // The settings file beside the test program stays untouched.
    bool ReadPathHistory(const std::string& strModuleDir, CPathHistory& history) override;
    void WritePathHistory(const std::string&, const CPathHistory&) override { ++m_nHistorySaves; }
    // A path added to the history comes first in its new entries; the combo
    // box's list stays as it was, so the tests see only what they typed.
    void SetPathHistory(const std::vector<std::string>& vecPaths) override;
};

// Runs a menu as the tests' scripts do: keeps the texts of its items (and of
// those greyed out) and triggers the one named choice, as a user can only
// when it is enabled; none when choice is empty or not among them.
void RunScriptedMenu(QMenu& menu, const QString& strChoice, QStringList& listTexts,
                     QStringList* pDisabledTexts = nullptr);

// Sets the process's arguments as main would.
void SetTestCmdArgs(const std::vector<std::string>& vecArgs);

// The node reached by following texts from the top level; invalid when absent.
QModelIndex FindTreeNode(CPeTreeCtrl& tree, std::initializer_list<const char*> path);
// The texts of the top-level nodes, or of the children of parent.
QStringList ChildTexts(CPeTreeCtrl& tree, const QModelIndex& parent = QModelIndex());

enum class RowSpot { Text, Indent, RightOfText };
// A point on the node's row, in viewport coordinates.
QPoint PointOnRow(CPeTreeCtrl& tree, const QModelIndex& index, RowSpot eSpot = RowSpot::Text);
void ClickTree(CPeTreeCtrl& tree, const QPoint& pt, Qt::MouseButton eButton = Qt::LeftButton);

QStringList HeaderTitles(const CSortListModel& model);
std::vector<int> SectionWidths(CSortListView& view);
// The column spec's widths as the view shows them in its font.
std::vector<int> ScaledSpecWidths(CSortListView& view, const std::vector<int>& vecSpecWidths);
int ScaledSpecWidth(CSortListView& view, int nSpecWidth);
// Cells wider than their column in the view's font, as the delegate lays a
// cell out, or drawn on more than one line: "WHERE row,column: text".
std::vector<std::string> CutCells(CSortListView& view, const std::string& strWhere = "");
// The view's columns are at least the column spec's widths, scaled to the
// font, and wide enough for every cell they hold.
void ExpectColumnsFit(CSortListView& view, const std::vector<int>& vecSpecWidths);
// The column titles and widths of a list of the core.
QStringList ColumnTitles(const CSortListCtrl& list);
std::vector<int> ColumnWidths(const CSortListCtrl& list);
// The field list shows what the reference list holds: its columns, as wide
// as their spec widths or their widest cell, and as many rows.
void ExpectFieldListShows(CTestLumvexDlg& dlg, const CSortListCtrl& reference);
// The texts of one row of the model.
QStringList RowTexts(const CSortListModel& model, int nRow);
