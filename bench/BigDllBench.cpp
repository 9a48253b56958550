// Everything the viewer shows of a big DLL: 65 535 named exports, 2 000
// imports from 50 DLLs and 20 000 relocation blocks; the same as a PE32+ DLL.
#include "BenchImages.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <benchmark/benchmark.h>

namespace {
CPeListCtrl& LoadedList(CPeListCtrl& list, const CBigDllShape& shape) {
    const ByteVector file = BigDllImage(shape);
    // A failed load leaves the image unloaded, which each benchmark checks.
    list.GetImage().LoadFileBytes(file.data(), file.size());
    return list;
}

// The big DLL loaded once for every benchmark of this file.
CPeListCtrl& BigDllList() {
    static CPeListCtrl s_list;
    static CPeListCtrl& s_loaded = LoadedList(s_list, {});
    return s_loaded;
}
CPeListCtrl& BigDll64List() {
    static CPeListCtrl s_list;
    static CPeListCtrl& s_loaded = LoadedList(s_list, {.m_bPe32Plus = true});
    return s_loaded;
}

void BM_BigDllTree(benchmark::State& state) {
    const CPeImage& image = BigDllList().GetImage();
    if (!image.IsLoaded()) {
        state.SkipWithError("image did not load");
        return;
    }
    CPeTreeContent tree;
    for (auto _ : state) {
        BuildTree(tree, image);
        benchmark::DoNotOptimize(tree.NodeCount());
    }
    state.counters["nodes"] = tree.NodeCount();
}
BENCHMARK(BM_BigDllTree)->Unit(benchmark::kMillisecond);

// Every request of one kind, as clicking through the whole tree would do.
void RunRequests(benchmark::State& state, bool bDetail, CPeListCtrl& list) {
    if (!list.GetImage().IsLoaded()) {
        state.SkipWithError("image did not load");
        return;
    }
    CPeTreeContent tree;
    BuildTree(tree, list.GetImage());
    const std::vector<CListRequest> requests = bDetail ? DetailRequests(tree) : ViewRequests(tree);
    std::int64_t nRows = 0;
    for (auto _ : state) {
        nRows = 0;
        for (const CListRequest& request : requests) {
            ShowListRequest(list, request);
            nRows += list.RowCount();
        }
    }
    state.counters["lists"] = static_cast<double>(requests.size());
    state.counters["rows"] = static_cast<double>(nRows);
    state.SetItemsProcessed(state.iterations() * nRows);
}

void BM_BigDllEveryView(benchmark::State& state) {
    RunRequests(state, false, BigDllList());
}
BENCHMARK(BM_BigDllEveryView)->Unit(benchmark::kMillisecond);

void BM_BigDllEveryDetailList(benchmark::State& state) {
    RunRequests(state, true, BigDllList());
}
BENCHMARK(BM_BigDllEveryDetailList)->Unit(benchmark::kMillisecond);

void BM_BigDll64EveryDetailList(benchmark::State& state) {
    RunRequests(state, true, BigDll64List());
}
BENCHMARK(BM_BigDll64EveryDetailList)->Unit(benchmark::kMillisecond);
} // namespace
