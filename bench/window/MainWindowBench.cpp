// The main window with the bench DLL loaded, on the offscreen platform: a
// right click on a tree node and its menu command show the node's detail list,
// the export directory's 40 000 functions or the last relocation block's
// entries, filled and painted, as the user sees them.
#include "MainWindowBench.h"

#include "BenchImages.h"
#include "TempFile.h"
#include "qt/main/LumvexDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace {
// The rows the bench DLL's lists hold (BenchImages.h).
constexpr int kBenchDllExports = 40000;
constexpr int kBenchDllEntriesPerBlock = 60;

// The main window with every modal step answered at once: the tree's menu
// triggers the item named, a box is only counted, the settings file stays
// untouched.
class CBenchLumvexDlg : public CLumvexDlg {
public:
    QString m_strMenuChoice;
    int m_nMenus = 0;
    int m_nBoxes = 0;

protected:
    void RunTreeMenu(QMenu& menu, const QPoint&) override {
        ++m_nMenus;
        for (QAction* pAction : menu.actions())
            if (pAction->isEnabled() && pAction->text() == m_strMenuChoice) {
                pAction->trigger();
                return;
            }
    }
    void ShowMessageBox(const QString&, const QString&) override { ++m_nBoxes; }
    bool ReadPathHistory(const std::string&, CPathHistory&) override { return false; }
    void WritePathHistory(const std::string&, const CPathHistory&) override {}
};

// The bench DLL written once per run and opened in one shown main window,
// which every benchmark of this file clicks.
class CBenchDllWindow {
public:
    CBenchDllWindow() : m_strPath(m_dir.FilePath("big.dll")) {
        WriteBenchDllFile(m_strPath);
        m_dlg.Presenter().OnInitDialog(std::nullopt, std::nullopt);
        m_dlg.LoadPeFile(QString::fromStdString(m_strPath));
    }

    CBenchLumvexDlg& Dlg() { return m_dlg; }
    bool Loaded() const { return m_dlg.Document().Image().IsLoaded() && m_dlg.m_nBoxes == 0; }

    // The node reached by following texts from the top level; invalid when absent.
    QModelIndex FindNode(std::initializer_list<const char*> path) {
        CPeTreeModel& model = m_dlg.Tree().Model();
        QModelIndex parent;
        for (const char* pszText : path) {
            QModelIndex found;
            for (int nRow = 0; nRow < model.rowCount(parent) && !found.isValid(); ++nRow) {
                const QModelIndex child = model.index(nRow, 0, parent);
                if (child.data().toString() == QString::fromUtf8(pszText))
                    found = child;
            }
            if (!found.isValid())
                return {};
            parent = found;
        }
        return parent;
    }

private:
    CTempDir m_dir;
    std::string m_strPath;
    CBenchLumvexDlg m_dlg;
};

// Counts the paints of one widget.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints() const { return m_nPaints; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    int m_nPaints = 0;
};

std::unique_ptr<CBenchDllWindow> g_pBenchDllWindow;

CBenchDllWindow& BenchDllWindow() {
    if (!g_pBenchDllWindow)
        g_pBenchDllWindow = std::make_unique<CBenchDllWindow>();
    return *g_pBenchDllWindow;
}

// The field list's heading texts.
std::string ColumnTitles(const CSortListCtrl& list) {
    std::string strTitles;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        strTitles += list.ColumnTitle(nColumn) + ";";
    return strTitles;
}

// Where the list goes back to between clicks: another view, with other
// columns, painted, so that no paint of it is left for the timed click.
void ShowDosHeader(CBenchDllWindow& window) {
    window.Dlg().OnTreeClick(window.FindNode({"头部", "DOS 头"}));
    QApplication::processEvents();
    window.Dlg().repaint();
}

// A right click on the node and the menu's item, until the window is painted.
void BenchDetailListClick(benchmark::State& state, std::initializer_list<const char*> nodePath,
                          const char* pszMenuItem, int nExpectedRows) {
    CBenchDllWindow& window = BenchDllWindow();
    CBenchLumvexDlg& dlg = window.Dlg();
    const QModelIndex node = window.FindNode(nodePath);
    if (!window.Loaded() || !node.isValid()) {
        state.SkipWithError("the bench DLL was not loaded with that node");
        return;
    }
    dlg.m_strMenuChoice = QString::fromUtf8(pszMenuItem);
    // Shown only while its own benchmarks run, so the others paint no more than before.
    dlg.show();
    // The user has scrolled the node into sight before clicking it.
    CPeTreeCtrl& tree = dlg.Tree();
    for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
        tree.expand(parent);
    tree.scrollTo(node);
    QApplication::processEvents();
    const QPoint ptNode = tree.visualRect(node).center();
    CPaintCounter listPaints(*dlg.FieldListView().viewport());

    int nRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShowDosHeader(window);
        const std::string strTitlesBefore = ColumnTitles(dlg.FieldList());
        const int nMenusBefore = dlg.m_nMenus;
        const int nPaintsBefore = listPaints.Paints();
        state.ResumeTiming();

        QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, ptNode);
        QApplication::processEvents();
        // The platform paints on its next frame; paint now, so the time holds it.
        dlg.repaint();

        state.PauseTiming();
        nRows = dlg.FieldListModel().rowCount();
        const bool bShown = dlg.m_nMenus == nMenusBefore + 1 && nRows == nExpectedRows &&
                            ColumnTitles(dlg.FieldList()) != strTitlesBefore &&
                            listPaints.Paints() > nPaintsBefore;
        state.ResumeTiming();
        if (!bShown) {
            state.SkipWithError("the click did not show and paint the node's list");
            break;
        }
    }
    state.counters["list_rows"] = nRows;
    dlg.hide();
    QApplication::processEvents();
}

void BM_WindowClickExportList(benchmark::State& state) {
    BenchDetailListClick(state, {"数据目录详细信息", "导出表", "big.dll"}, "查看导出的各项",
                         kBenchDllExports);
}
BENCHMARK(BM_WindowClickExportList)->Unit(benchmark::kMillisecond);

void BM_WindowClickRelocationBlock(benchmark::State& state) {
    BenchDetailListClick(state, {"数据目录详细信息", "重定位表", "20000"}, "查看重定位表各项",
                         kBenchDllEntriesPerBlock);
}
BENCHMARK(BM_WindowClickRelocationBlock)->Unit(benchmark::kMillisecond);
} // namespace

void ReleaseMainWindowBench() {
    g_pBenchDllWindow.reset();
}
