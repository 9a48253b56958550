// The core over any bytes: load them as a file, build the tree, show every
// view and detail list of every node, and sort, search and copy one of the
// lists (another one for each input; fuzz_list covers the list logic in depth).

#include "RenderAll.h"

#include "cmn/oxl_Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Find logs every match; millions of runs must not go to standard error.
    SetLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    RenderAll(pData, cbData, ListLogicRuns::OneList);
    return 0;
}
