// lumvex-dump's --all over any bytes: the tree and every list written as
// text and as JSON, whose writers must cope with names that are no UTF-8.

#include "dump/DumpAll.h"

#include "cmn/oxl_Log.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

namespace {
// Counts what is written and keeps none of it.
class CCountingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override {
        ++m_cbWritten;
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char_type*, std::streamsize cb) override {
        m_cbWritten += static_cast<std::uint64_t>(cb);
        return cb;
    }

private:
    std::uint64_t m_cbWritten = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    CPeDocument document;
    CPeListCtrl list{document};
    const std::int32_t nLoad = document.Image().LoadFileBytes(pData, cbData);
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    CCountingBuffer buffer;
    std::ostream out(&buffer);
    if (nLoad == 0)
        WriteAllText(out, list, tree);
    WriteAllJson(out, list, tree, "fuzz input", nLoad);
    return 0;
}
