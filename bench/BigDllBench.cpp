// Everything the viewer shows of a big DLL: 65 535 named exports, 2 000
// imports from 50 DLLs and 20 000 relocation blocks.
#include "BenchImages.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <benchmark/benchmark.h>

namespace {
// The big DLL loaded once for every benchmark of this file.
CPeListCtrl& BigDllList() {
    static CPeDocument s_document;
    static CPeListCtrl s_list{s_document};
    static const bool s_bLoaded = [] {
        const ByteVector file = BigDllImage();
        return s_document.Image().LoadFileBytes(file.data(), file.size()) == 0;
    }();
    (void)s_bLoaded; // a failed load leaves the image unloaded, which each benchmark checks
    return s_list;
}

void BM_BigDllTree(benchmark::State& state) {
    const CPeImage& image = BigDllList().Document().Image();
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
void RunRequests(benchmark::State& state, bool bDetail) {
    CPeListCtrl& list = BigDllList();
    const CPeDocument& document = list.Document();
    if (!document.Image().IsLoaded()) {
        state.SkipWithError("image did not load");
        return;
    }
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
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
    RunRequests(state, false);
}
BENCHMARK(BM_BigDllEveryView)->Unit(benchmark::kMillisecond);

void BM_BigDllEveryDetailList(benchmark::State& state) {
    RunRequests(state, true);
}
BENCHMARK(BM_BigDllEveryDetailList)->Unit(benchmark::kMillisecond);
} // namespace
