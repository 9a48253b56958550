// The core over any bytes: load them as a file, build the tree, show every
// view and detail list of every node, and sort, search and copy one of the
// lists (another one for each input; fuzz_list covers the list logic in depth).
// Texts out of proportion to the input abort: a walk that fans out is a
// finding, not a slow input.

#include "OutputBound.h"
#include "RenderAll.h"

#include "cmn/oxl_Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Find logs every match; millions of runs must not go to standard error.
    SetLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    const CRenderSummary summary = RenderAll(pData, cbData, ListLogicRuns::OneList);
    if (summary.m_qwTextBytes > OutputBound(cbData)) {
        std::fprintf(stderr,
                     "fuzz_image: the tree and lists hold %llu bytes of text for %zu bytes of "
                     "input, over the bound of %llu\n",
                     static_cast<unsigned long long>(summary.m_qwTextBytes), cbData,
                     static_cast<unsigned long long>(OutputBound(cbData)));
        std::abort();
    }
    return 0;
}
