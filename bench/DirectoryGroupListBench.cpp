// The longest detail lists of the load configuration and the delay-load
// directory at two sizes each: the
// Guard CF function table and a delay-loaded DLL's name table. Their time per
// row must not grow with the size of the list.
#include "DirectoryImages.h"
#include "views/DetailSelector.h"
#include "views/PeListCtrl.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
void RunList(benchmark::State& state, const ByteVector& file, NodeKind eKind, int nSelector) {
    CPeDocument document;
    CPeListCtrl list{document};
    if (document.Image().LoadFileBytes(file.data(), file.size()) != 0) {
        state.SkipWithError("image did not load");
        return;
    }
    int nRows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nRows = list.ShowDetailList(eKind, 0, nSelector));
    if (nRows != state.range(0))
        state.SkipWithError("the list does not hold one row per entry");
    state.counters["rows"] = nRows;
    state.SetItemsProcessed(state.iterations() * nRows);
}

void BM_GuardCfFunctionList(benchmark::State& state) {
    CDirectorySample sample = DefaultDirectorySample();
    sample.m_loadConfig.m_guardFunctions.clear();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        sample.m_loadConfig.m_guardFunctions.push_back(
            {startup_sample::kTextRva + static_cast<std::uint32_t>(i % 0x80),
             static_cast<std::uint8_t>(i % 3)});
    RunList(state, BuildDirectoryImage(sample).Build(), NodeKind::LoadConfigDirectory,
            static_cast<int>(LoadConfigTable::GuardCfFunctions));
}
BENCHMARK(BM_GuardCfFunctionList)->Arg(1024)->Arg(0x40000)->Unit(benchmark::kMillisecond);

void BM_DelayNameTableList(benchmark::State& state) {
    CDirectorySample sample = DefaultDirectorySample();
    CDelayImportDll& dll = sample.m_delayDlls[0];
    dll.m_functions.clear();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        dll.m_functions.push_back(CImportFunction::ByName("Function" + std::to_string(i)));
    RunList(state, BuildDirectoryImage(sample).Build(), NodeKind::DelayImportDescriptor,
            static_cast<int>(ThunkSelector::OriginalFirstThunk));
}
BENCHMARK(BM_DelayNameTableList)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
} // namespace
