#include "PeBuilder.h"
#include "views/PeListCtrl.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int kExportKind = 8;
constexpr int kImportKind = 7;
constexpr int kOriginalFirstThunk = 2;

// n functions, each named once, the names in reverse function order so that
// the name of function i is found at the far end of the name array.
ByteVector ExportImage(int nFunctions) {
    CExportSpec spec{.m_strModuleName = "bench.dll"};
    for (int i = 0; i < nFunctions; ++i)
        spec.m_functions.emplace_back(0x1000u + 0x10u * static_cast<std::uint32_t>(i));
    for (int i = nFunctions - 1; i >= 0; --i)
        spec.m_names.push_back({"Function" + std::to_string(i), static_cast<std::uint16_t>(i)});
    CPeBuilder builder;
    builder.AddExportSection(0x1000, spec);
    return builder.Build();
}

ByteVector ImportImage(int nFunctions) {
    CImportDll dll{.m_strName = "bench.dll"};
    for (int i = 0; i < nFunctions; ++i)
        dll.m_functions.push_back(CImportFunction::ByName("Function" + std::to_string(i)));
    CPeBuilder builder;
    builder.AddImportSection(0x1000, {dll});
    return builder.Build();
}

void BM_ExportFunctionList(benchmark::State& state) {
    const ByteVector file = ExportImage(static_cast<int>(state.range(0)));
    CPeListCtrl list;
    if (list.GetImage().LoadFileBytes(file.data(), file.size()) != 0) {
        state.SkipWithError("image did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ShowDetailList(kExportKind, 0, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Linear: 65 535 functions with as many names cost about 65 535 times one.
BENCHMARK(BM_ExportFunctionList)->Arg(1)->Arg(1024)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_ThunkList(benchmark::State& state) {
    const ByteVector file = ImportImage(static_cast<int>(state.range(0)));
    CPeListCtrl list;
    if (list.GetImage().LoadFileBytes(file.data(), file.size()) != 0) {
        state.SkipWithError("image did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ThunkList)->Arg(1)->Arg(65535)->Unit(benchmark::kMillisecond);
} // namespace
