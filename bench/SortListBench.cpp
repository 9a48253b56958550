#include "listctrl/ListFind.h"
#include "listctrl/SortListCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {
// A field list of nRows rows as the views fill it: hex addresses, a definition, a note.
void FillRows(CSortListCtrl& list, int nRows) {
    list.ResetList();
    list.SetColumnSpec("地址(文件), 90; 地址(内存), 90; 字段定义, 200; 值, 90; 备注, 400");
    unsigned int nSeed = 1;
    for (int i = 0; i < nRows; ++i) {
        nSeed = nSeed * 1103515245u + 12345u;
        char szHex[16];
        std::snprintf(szHex, sizeof szHex, "0x%08X", nSeed);
        list.AddRow({szHex, szHex, "DWORD  Field" + std::to_string(nSeed % 977),
                     std::to_string(nSeed % 100000), "备注 " + std::to_string(i)});
    }
}

void BM_SortHexColumn(benchmark::State& state) {
    CSortListCtrl list;
    FillRows(list, static_cast<int>(state.range(0)));
    for (auto _ : state)
        list.OnColumnClick(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortHexColumn)->Arg(10)->Arg(100000);

void BM_SortNumberColumn(benchmark::State& state) {
    CSortListCtrl list;
    FillRows(list, static_cast<int>(state.range(0)));
    for (auto _ : state)
        list.OnColumnClick(3);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNumberColumn)->Arg(10)->Arg(100000);

void BM_FindNothing(benchmark::State& state) {
    CSortListCtrl list;
    FillRows(list, static_cast<int>(state.range(0)));
    CListFindState findState;
    findState.m_strFindText = "no such text";
    for (auto _ : state) {
        findState.m_nCurItem = 0;
        benchmark::DoNotOptimize(FindNext(findState, list.Rows(), list.ColumnCount()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNothing)->Arg(10)->Arg(100000);
} // namespace
