// The list window on the offscreen platform: showing a detail list must cost
// the same for 65 535 rows as for 1 000, because the view asks the model only
// for the rows it paints; the menu command fills and shows the whole list, and
// one click on a heading sorts it.
#include "BenchImages.h"
#include "MainWindowBench.h"
#include "qt/listctrl/SortListModel.h"
#include "qt/listctrl/SortListView.h"
#include "views/PeListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {
constexpr NodeKind kExportKind = NodeKind::ExportDirectory;
// The function names: texts, the dearest kind of sort key.
constexpr int kSortColumn = 4;
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// Counts what the view asks of the model.
class CCountingListModel : public CSortListModel {
public:
    using CSortListModel::CSortListModel;

    QVariant data(const QModelIndex& index, int nRole) const override {
        ++m_nDataCalls;
        m_nLowestRow = std::min(m_nLowestRow, index.row());
        m_nHighestRow = std::max(m_nHighestRow, index.row());
        return CSortListModel::data(index, nRole);
    }

    void ResetCounts() {
        m_nDataCalls = 0;
        m_nLowestRow = INT_MAX;
        m_nHighestRow = -1;
    }
    std::int64_t DataCalls() const { return m_nDataCalls; }
    int RowsAsked() const { return m_nHighestRow < 0 ? 0 : m_nHighestRow - m_nLowestRow + 1; }

private:
    mutable std::int64_t m_nDataCalls = 0;
    mutable int m_nLowestRow = INT_MAX;
    mutable int m_nHighestRow = -1;
};

// An export function list of nRows rows and a model over it, as the main
// window holds them. A list as long as the export list of a big DLL: a
// relocation block stops at 0x10000 entries, an export list at 0x10000 too.
struct CShownList {
    explicit CShownList(int nRows) : m_file(ExportImage(nRows)), m_model(m_list) {
        m_bLoaded = m_document.Image().LoadFileBytes(m_file.data(), m_file.size()) == 0;
        Refill();
    }
    // Fills the list anew, entries in file order, as a click on the menu command does.
    int Refill() {
        CSortListBulkChange bulk(m_model);
        return m_list.ShowDetailList(kExportKind, 0, 0);
    }

    ByteVector m_file;
    CPeDocument m_document;
    CPeListCtrl m_list{m_document};
    CCountingListModel m_model;
    bool m_bLoaded = false;
};

void ShowView(CSortListView& view, CSortListModel& model) {
    view.resize(kViewWidth, kViewHeight);
    view.SetListModel(&model);
    view.show();
    QApplication::processEvents(); // expose and paint
}

void BM_WindowShowList(benchmark::State& state) {
    CShownList shown(static_cast<int>(state.range(0)));
    if (!shown.m_bLoaded || shown.m_list.RowCount() != state.range(0)) {
        state.SkipWithError("the list was not filled");
        return;
    }
    std::int64_t nDataCalls = 0;
    int nRowsAsked = 0;
    for (auto _ : state) {
        shown.m_model.ResetCounts();
        auto pView = std::make_unique<CSortListView>();
        ShowView(*pView, shown.m_model);
        nDataCalls = shown.m_model.DataCalls();
        nRowsAsked = shown.m_model.RowsAsked();
        state.PauseTiming();
        pView.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (nDataCalls == 0)
        state.SkipWithError("the view painted nothing");
    state.counters["list_rows"] = static_cast<double>(state.range(0));
    state.counters["data_calls"] = static_cast<double>(nDataCalls);
    state.counters["rows_asked"] = nRowsAsked;
}
BENCHMARK(BM_WindowShowList)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

// The menu command on a shown list: the list filled anew and painted.
void BM_WindowFillList(benchmark::State& state) {
    CShownList shown(static_cast<int>(state.range(0)));
    if (!shown.m_bLoaded || shown.m_list.RowCount() != state.range(0)) {
        state.SkipWithError("the list was not filled");
        return;
    }
    CSortListView view;
    ShowView(view, shown.m_model);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.Refill());
        QApplication::processEvents();
        view.viewport()->repaint();
    }
    if (shown.m_list.RowCount() != state.range(0))
        state.SkipWithError("the list was not filled again");
    state.counters["list_rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WindowFillList)->Arg(65535)->Unit(benchmark::kMillisecond);

void ClickHeading(CSortListView& view, int nColumn) {
    QHeaderView* pHeader = view.horizontalHeader();
    const QPoint ptClick(pHeader->sectionViewportPosition(nColumn) +
                             pHeader->sectionSize(nColumn) / 2,
                         pHeader->height() / 2);
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, ptClick);
}

// Makes a heading click sort the list, as the main window does, unless the
// view already does so itself.
void ConnectSortClick(CSortListView& view, CShownList& shown) {
    const int nBefore = shown.m_list.SortColumn();
    ClickHeading(view, kSortColumn);
    QApplication::processEvents();
    if (shown.m_list.SortColumn() == nBefore)
        QObject::connect(&view, &CSortListView::ColumnClicked, &view,
                         [&shown](int nColumn) { shown.m_list.OnColumnClick(nColumn); });
}

void BM_WindowSortClick(benchmark::State& state) {
    CShownList shown(static_cast<int>(state.range(0)));
    if (!shown.m_bLoaded || shown.m_list.RowCount() != state.range(0)) {
        state.SkipWithError("the list was not filled");
        return;
    }
    CSortListView view;
    ShowView(view, shown.m_model);
    ConnectSortClick(view, shown);
    std::int64_t nDataCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.Refill(); // each click sorts rows in file order, not the last sort's
        QApplication::processEvents();
        // A click on the sort column turns the direction round; one on another column
        // sorts ascending. Two sorts for one click would show in the direction.
        const bool bAscendingAfter =
            shown.m_list.SortColumn() == kSortColumn ? !shown.m_list.IsSortAscending() : true;
        shown.m_model.ResetCounts();
        state.ResumeTiming();

        ClickHeading(view, kSortColumn);
        QApplication::processEvents();
        // The platform paints on its next frame; paint now, so the time holds it.
        view.viewport()->repaint();
        nDataCalls = shown.m_model.DataCalls();
        if (shown.m_list.SortColumn() != kSortColumn ||
            shown.m_list.IsSortAscending() != bAscendingAfter) {
            state.SkipWithError("the click did not sort the list exactly once");
            break;
        }
    }
    state.counters["list_rows"] = static_cast<double>(state.range(0));
    state.counters["data_calls"] = static_cast<double>(nDataCalls);
}
BENCHMARK(BM_WindowSortClick)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    ReleaseMainWindowBench();
    benchmark::Shutdown();
    return 0;
}
