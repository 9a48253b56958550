// lumvex-dump's --all over any bytes: the tree and every list written as
// text and as JSON, whose writers must cope with names that are no UTF-8;
// and the JSON writer's escaping of the input's bytes as one string must be
// the JSON library's.
// Text out of proportion to the input aborts: a walk that fans out is a
// finding, not a slow input.

#include "OutputBound.h"

#include "dump/DumpAll.h"
#include "dump/DumpJson.h"

#include "cmn/oxl_Log.h"
#include "document/PeDocument.h"
#include "views/PeTreeContent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

namespace {
// Enough for every kind of sequence many times over, little beside a load.
constexpr std::size_t kEscapedBytes = 4096;

void CheckStringEscape(const std::uint8_t* pData, std::size_t cbData) {
    const std::string strText(reinterpret_cast<const char*>(pData),
                              std::min(cbData, kEscapedBytes));
    COutBuffer ours;
    AppendJsonString(ours, strText);
    const std::string strLibrary = JsonText(nlohmann::ordered_json(strText));
    if (ours.Held() != strLibrary) {
        std::fprintf(stderr, "fuzz_dump: the JSON string differs from the library's\n");
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    CheckStringEscape(pData, cbData);
    CPeDocument document;
    const std::int32_t nLoad = document.Image().LoadFileBytes(pData, cbData);
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    if (nLoad == 0) {
        CCountingBuffer text;
        std::ostream textOut(&text);
        WriteAllText(textOut, document, tree);
        if (text.Written() > OutputBound(cbData)) {
            std::fprintf(stderr,
                         "fuzz_dump: --all wrote %llu bytes of text for %zu bytes of input, over "
                         "the bound of %llu\n",
                         static_cast<unsigned long long>(text.Written()), cbData,
                         static_cast<unsigned long long>(OutputBound(cbData)));
            std::abort();
        }
    }
    CCountingBuffer json;
    std::ostream jsonOut(&json);
    WriteAllJson(jsonOut, document, tree, "fuzz input", nLoad);
    return 0;
}
