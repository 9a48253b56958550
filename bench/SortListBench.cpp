// One column click's sort of 100 000 rows, by the comparison CompareRows
// applies, for each kind of column; and a find that meets no match.
#include "listctrl/ListFind.h"
#include "listctrl/SortListCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {
constexpr int kHexColumn = 0;
constexpr int kNumberColumn = 3;
constexpr int kDateColumn = 5;

// A field list of nRows rows as the views fill it: hex addresses, a definition,
// a number, a note and a date, in no order.
void FillRows(CSortListCtrl& list, int nRows) {
    list.ResetList();
    list.SetColumnSpec(
        "地址(文件), 90; 地址(内存), 90; 字段定义, 200; 值, 90; 备注, 400; 日期, 90");
    unsigned int nSeed = 1;
    for (int i = 0; i < nRows; ++i) {
        nSeed = nSeed * 1103515245u + 12345u;
        char szHex[16];
        std::snprintf(szHex, sizeof szHex, "0x%08X", nSeed);
        char szDate[16];
        std::snprintf(szDate, sizeof szDate, "%02u/%02u/%04u", nSeed % 28 + 1, nSeed / 28 % 12 + 1,
                      1990 + nSeed / 336 % 40);
        list.AddRow({szHex, szHex, "DWORD  Field" + std::to_string(nSeed % 977),
                     std::to_string(nSeed % 100000), "备注 " + std::to_string(i), szDate});
    }
}

// Each click sorts rows in no order: the list is refilled, untimed, before it.
void RunColumnSort(benchmark::State& state, int nColumn) {
    CSortListCtrl list;
    const int nRows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        FillRows(list, nRows);
        state.ResumeTiming();
        list.OnColumnClick(nColumn);
    }
    state.counters["rows"] = nRows;
    state.SetItemsProcessed(state.iterations() * nRows);
}

void BM_SortHexColumn(benchmark::State& state) {
    RunColumnSort(state, kHexColumn);
}
BENCHMARK(BM_SortHexColumn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortNumberColumn(benchmark::State& state) {
    RunColumnSort(state, kNumberColumn);
}
BENCHMARK(BM_SortNumberColumn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortDateColumn(benchmark::State& state) {
    RunColumnSort(state, kDateColumn);
}
BENCHMARK(BM_SortDateColumn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindNothing(benchmark::State& state) {
    CSortListCtrl list;
    FillRows(list, static_cast<int>(state.range(0)));
    CListFindState findState;
    findState.m_strFindText = "no such text";
    for (auto _ : state) {
        findState.m_nCurItem = 0;
        if (FindNext(findState, list.Rows(), list.ColumnCount())) {
            state.SkipWithError("the text was found");
            break;
        }
    }
    state.counters["rows"] = list.RowCount();
    state.SetItemsProcessed(state.iterations() * list.RowCount());
}
BENCHMARK(BM_FindNothing)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
