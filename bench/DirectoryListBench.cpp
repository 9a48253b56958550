// The detail lists at two sizes each: their time per row must not grow with
// the size of the list.
#include "BenchImages.h"
#include "views/PeListCtrl.h"

#include <benchmark/benchmark.h>

namespace {
constexpr NodeKind kExportKind = NodeKind::ExportDirectory;
constexpr NodeKind kImportKind = NodeKind::ImportDescriptor;
constexpr NodeKind kRelocationKind = NodeKind::RelocationBlock;
constexpr int kOriginalFirstThunk = 2;

// Fills the list as a click on the menu command does, again and again.
void RunDetailList(benchmark::State& state, const ByteVector& file, NodeKind nKind, int nSelector) {
    CPeDocument document;
    CPeListCtrl list{document};
    if (document.Image().LoadFileBytes(file.data(), file.size()) != 0) {
        state.SkipWithError("image did not load");
        return;
    }
    int nRows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            nRows = list.ShowDetailList(static_cast<NodeKind>(nKind), 0, nSelector));
    if (nRows != state.range(0))
        state.SkipWithError("the list does not hold one row per entry");
    state.counters["rows"] = nRows;
    state.SetItemsProcessed(state.iterations() * nRows);
}

void BM_ExportFunctionList(benchmark::State& state) {
    RunDetailList(state, ExportImage(static_cast<int>(state.range(0))), kExportKind, 0);
}
BENCHMARK(BM_ExportFunctionList)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_ThunkList(benchmark::State& state) {
    RunDetailList(state, ImportImage(static_cast<int>(state.range(0))), kImportKind,
                  kOriginalFirstThunk);
}
BENCHMARK(BM_ThunkList)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_RelocationEntryList(benchmark::State& state) {
    RunDetailList(state, RelocationImage(static_cast<int>(state.range(0))), kRelocationKind, 0);
}
BENCHMARK(BM_RelocationEntryList)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
} // namespace
