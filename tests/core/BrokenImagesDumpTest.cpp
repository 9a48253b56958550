// Every broken image of the table through lumvex-dump --all, as text and as
// JSON: the tool must exit by itself, with 0 for a file it loads and 2 for one
// it refuses, never by a signal, in time and within 1 GiB of resident memory.
// The one image whose output runs to 170 MB has its lists counted in process.

#include "BrokenImages.h"
#include "DumpDigests.h"
#include "DumpRun.h"
#include "HangLimit.h"
#include "LogCapture.h"
#include "TempFile.h"

#include "dump/DumpAll.h"
#include "dump/DumpList.h"
#include "image/WalkLimits.h"
#include "views/PeListCtrl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {
// 65537 descriptors: three lists for each of the 65536 the walk takes. Written
// and parsed as text and as JSON under the sanitizers, that took most of the
// stage's time.
constexpr const char* kCountedInProcess = "ImportDescriptorsPastTheLimit";

constexpr int kExitLoaded = 0;
constexpr int kExitNotLoaded = 2;
constexpr const char* kFailureText = "路径不存在或不是标准得Pe文件!";

CDumpRun RunDumpInTime(const std::vector<std::string>& vecArgs) {
    CProgramCall call;
    call.m_vecArgs = vecArgs;
    call.m_nAlarmSeconds = kHangLimitSeconds;
    return RunDumpWith(std::move(call));
}

// The exit code, the memory and, for a file that is refused, the message.
void ExpectEndedAsItShould(const CDumpRun& run, const CBrokenImage& image) {
    ASSERT_TRUE(run.m_bExited) << DescribeSignal(run) << "\n" << run.m_strErr;
    ASSERT_EQ(run.m_nExit, image.m_nLoad == 0 ? kExitLoaded : kExitNotLoaded) << run.m_strErr;
    EXPECT_LT(run.m_nMaxResidentKiB, kMaxChildResidentKiB);
    if (image.m_nLoad != 0) {
        EXPECT_NE(run.m_strErr.find(kFailureText), std::string::npos) << run.m_strErr;
    }
}

// What the test needs of the --all object, read as the parser goes: a DOM of
// the largest outputs (90 MB of JSON) would take more memory than the tool.
class CAllShape : public nlohmann::json_sax<nlohmann::json> {
public:
    std::int64_t m_nLoad = 0;
    std::size_t m_nViews = 0;
    std::size_t m_nDetails = 0;
    std::string m_strError;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t nValue) override { return Number(nValue); }
    bool number_unsigned(number_unsigned_t nValue) override {
        return Number(static_cast<std::int64_t>(nValue));
    }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        if (m_nDepth == 2 && m_strMember == "views")
            ++m_nViews;
        if (m_nDepth == 2 && m_strMember == "details")
            ++m_nDetails;
        ++m_nDepth;
        return true;
    }
    bool end_object() override {
        --m_nDepth;
        return true;
    }
    bool start_array(std::size_t) override {
        ++m_nDepth;
        return true;
    }
    bool end_array() override {
        --m_nDepth;
        return true;
    }
    bool key(string_t& strKey) override {
        if (m_nDepth == 1)
            m_strMember = strKey;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        m_strError = error.what();
        return false;
    }

private:
    bool Number(std::int64_t nValue) {
        if (m_nDepth == 1 && m_strMember == "load")
            m_nLoad = nValue;
        return true;
    }

    int m_nDepth = 0;
    std::string m_strMember;
};

std::size_t CountOccurrences(const std::string& strText, const std::string& strPart) {
    std::size_t nCount = 0;
    for (std::size_t nAt = strText.find(strPart); nAt != std::string::npos;
         nAt = strText.find(strPart, nAt + 1))
        ++nCount;
    return nCount;
}

class BrokenImageDump : public testing::TestWithParam<CBrokenImage> {};

TEST_P(BrokenImageDump, AllAsTextAndAsJsonEndAsTheLoaderDecides) {
    const CBrokenImage& image = GetParam();
    CTempFile file(image.Bytes(), ".exe");

    const CDumpRun text = RunDumpInTime({file.Path(), "--all"});
    ExpectEndedAsItShould(text, image);
    const CDumpRun json = RunDumpInTime({file.Path(), "--all", "--json"});
    ExpectEndedAsItShould(json, image);

    // Byte for byte what the tool wrote when the digests were kept.
    ExpectKnownDumpBytes(image.m_strName, text.m_strOut, JsonWithoutPath(json.m_strOut));

    // Names from the file are no UTF-8; the JSON must still parse.
    CAllShape all;
    ASSERT_TRUE(nlohmann::json::sax_parse(json.m_strOut, &all)) << all.m_strError;
    EXPECT_EQ(all.m_nLoad, image.m_nLoad);
    if (image.m_nLoad != 0) {
        EXPECT_TRUE(text.m_strOut.empty());
        EXPECT_EQ(all.m_nViews, 0u);
        return;
    }
    // Both forms hold the same lists.
    EXPECT_EQ(text.m_strOut.rfind("头部  (kind 0, index 0)\n", 0), 0u);
    EXPECT_GT(all.m_nViews, 0u);
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## view "), all.m_nViews);
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## detail "), all.m_nDetails);
}

std::vector<CBrokenImage> ImagesThroughTheTool() {
    std::vector<CBrokenImage> images;
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_strName != kCountedInProcess)
            images.push_back(image);
    return images;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageDump, testing::ValuesIn(ImagesThroughTheTool()),
                         [](const testing::TestParamInfo<CBrokenImage>& paramInfo) {
                             return paramInfo.param.m_strName;
                         });

const CBrokenImage& FindImage(const std::string& strName) {
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_strName == strName)
            return image;
    throw std::out_of_range(strName);
}

TEST(BrokenImageDumpLists, DescriptorsPastTheLimitGiveThreeListsOfEachOneWithItsRows) {
    const CBrokenImage& image = FindImage(kCountedInProcess);
    CPeDocument document;
    CPeListCtrl list{document};
    ASSERT_EQ(document.Image().LoadFileBytes(image.Bytes().data(), image.Bytes().size()), 0);
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    const CLogCapture log; // keeps the lists' log lines out of the test output
    std::uint32_t dwDescriptorViews = 0;
    std::uint32_t dwThunkLists = 0;
    std::uint64_t qwThunkRows = 0;
    for (const auto& vecRequests : {ViewRequests(tree), DetailRequests(tree)})
        for (const CListRequest& request : vecRequests) {
            const CDumpedList dumped = DumpList(list, request);
            ASSERT_EQ(dumped.nResult, dumped.pList->RowCount());
            if (request.nKind != NodeKind::ImportDescriptor)
                continue;
            if (!request.bDetail) {
                ++dwDescriptorViews;
            } else {
                ++dwThunkLists;
                qwThunkRows += static_cast<std::uint64_t>(dumped.pList->RowCount());
            }
        }
    // Each DLL imports one function by ordinal: one row in each thunk array.
    EXPECT_EQ(dwDescriptorViews, walk_limits::kMaxImportDescriptors);
    EXPECT_EQ(dwThunkLists, 2 * walk_limits::kMaxImportDescriptors);
    EXPECT_EQ(qwThunkRows, 2u * walk_limits::kMaxImportDescriptors);
}
// Its --all, written in process as the tool writes it, byte for byte as kept.
TEST(BrokenImageDumpLists, DescriptorsPastTheLimitWriteTheBytesKept) {
    const CBrokenImage& image = FindImage(kCountedInProcess);
    CPeDocument document;
    ASSERT_EQ(document.Image().LoadFileBytes(image.Bytes().data(), image.Bytes().size()), 0);
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    const CLogCapture log;
    CDigestBuffer text;
    std::ostream textOut(&text);
    WriteAllText(textOut, document, tree);
    CDigestBuffer json;
    std::ostream jsonOut(&json);
    WriteAllJson(jsonOut, document, tree, "FILE", 0);
    ExpectKnownDumpDigests(image.m_strName, text.Digest(), json.Digest());
}
} // namespace
