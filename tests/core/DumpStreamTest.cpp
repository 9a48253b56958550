// --all streams every list from its view into the output without the field
// list in between. What it writes for a list must be what the field list's
// rows give, byte for byte and with the same log lines, for every list of
// every fixture and broken image; and what the list does to rows on the way
// in (one text per column, the cell cap) the stream does too.

#include "dump/DumpJson.h"
#include "dump/DumpList.h"
#include "dump/DumpRows.h"
#include "dump/DumpText.h"

#include "listctrl/CellCap.h"
#include "listctrl/SortListCtrl.h"
#include "views/ListRequests.h"
#include "views/ListViewRows.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include "AddressSpace.h"
#include "BrokenImages.h"
#include "FileBytes.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {
struct CDumpSource {
    std::string m_strName;
    ByteVector m_bytes;
};

// Every fixture file, and every broken image that loads.
std::vector<CDumpSource> DumpSources() {
    std::vector<CDumpSource> sources;
    std::vector<std::filesystem::path> vecFiles;
    for (const auto& entry : std::filesystem::directory_iterator(LUMVEX_FIXTURE_DIR))
        if (entry.path().extension() == ".exe" || entry.path().extension() == ".dll")
            vecFiles.push_back(entry.path());
    std::sort(vecFiles.begin(), vecFiles.end());
    for (const std::filesystem::path& path : vecFiles) {
        std::string strName = path.stem().string() + path.extension().string().substr(1);
        sources.push_back({strName, ReadFileBytes(path.string())});
    }
    // A 32-bit program refuses images of 2 GiB, as its system would.
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_nLoad == 0 && FitsAddressSpace(image.Bytes()))
            sources.push_back({image.m_strName, image.Bytes()});
    return sources;
}

void PrintTo(const CDumpSource& source, std::ostream* pOut) {
    *pOut << source.m_strName;
}

std::string Held(const std::function<void(COutBuffer&)>& write) {
    COutBuffer out;
    write(out);
    return std::string(out.Held());
}

// A list as --all wrote it from the field list: caption and rows, or its JSON.
std::string ListedText(DumpFormat eFormat, const CDumpedList& dumped) {
    return Held([&](COutBuffer& out) {
        if (eFormat == DumpFormat::Json) {
            WriteListJson(out, dumped);
            return;
        }
        WriteListCaption(out, dumped);
        WriteListText(out, dumped);
    });
}

class DumpStream : public testing::TestWithParam<CDumpSource> {
protected:
    void SetUp() override {
        const ByteVector& bytes = GetParam().m_bytes;
        ASSERT_EQ(m_document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
        BuildTree(m_tree, m_document.Image());
    }

    // Each list both ways: through the field list, and streamed.
    void ExpectEveryListTheSame(DumpFormat eFormat) {
        CPeListCtrl list{m_document};
        CDumpRows rows(eFormat);
        int nLists = 0;
        for (const auto& vecRequests : {ViewRequests(m_tree), DetailRequests(m_tree)})
            for (const CListRequest& request : vecRequests) {
                std::string strListed;
                std::vector<std::string> vecListedLog;
                {
                    const CLogCapture log;
                    const CDumpedList dumped = DumpList(list, request);
                    strListed = ListedText(eFormat, dumped);
                    vecListedLog = log.Lines();
                }
                const CLogCapture log;
                const CDumpedList streamed = FillDumpRows(m_document, request, rows);
                EXPECT_EQ(Held([&](COutBuffer& out) { rows.Write(out, streamed); }), strListed)
                    << "kind " << streamed.nKind << " index " << streamed.nIndex << " selector "
                    << streamed.nSelector;
                EXPECT_EQ(log.Lines(), vecListedLog);
                EXPECT_EQ(rows.RowCount(), list.RowCount());
                ++nLists;
            }
        EXPECT_GT(nLists, 0);
    }

    CPeDocument m_document;
    CPeTreeContent m_tree;
};

TEST_P(DumpStream, TextOfEveryListIsTheFieldListsText) {
    ExpectEveryListTheSame(DumpFormat::Text);
}

TEST_P(DumpStream, JsonOfEveryListIsTheFieldListsJson) {
    ExpectEveryListTheSame(DumpFormat::Json);
}

INSTANTIATE_TEST_SUITE_P(Sources, DumpStream, testing::ValuesIn(DumpSources()),
                         [](const testing::TestParamInfo<CDumpSource>& paramInfo) {
                             return paramInfo.param.m_strName;
                         });

// Rows of the wrong length and texts past the cap, put both ways.
struct CRowCase {
    const char* m_pszName;
    std::vector<std::string> m_vecTexts;
};

std::vector<CRowCase> RowCases() {
    const std::string strLong(kMaxCellBytes + 5, 'x');
    // The cap falls inside a three-byte character: the cut goes before it.
    const std::string strSplit = std::string(kMaxCellBytes - 1, 'y') + "中z";
    return {
        {"Whole", {"a", "b\tc", "d"}},
        {"Missing", {"a"}},
        {"None", {}},
        {"Surplus", {"a", "b", "c", "dropped", "too"}},
        {"PastTheCap", {strLong, "b", strSplit}},
        {"PastTheCapAndSurplus", {"a", "b", "c", strLong}},
        {"PastTheCapAndMissing", {strSplit}},
    };
}

void PrintTo(const CRowCase& rowCase, std::ostream* pOut) {
    *pOut << rowCase.m_pszName;
}

class DumpStreamRows : public testing::TestWithParam<CRowCase> {};

TEST_P(DumpStreamRows, TakeWhatTheListMakesOfThem) {
    constexpr const char* kSpec = "一, 10; 二, 20; 三, 30";
    const std::vector<std::string>& vecTexts = GetParam().m_vecTexts;
    for (const DumpFormat eFormat : {DumpFormat::Text, DumpFormat::Json}) {
        CSortListCtrl list;
        ASSERT_TRUE(list.SetColumnSpec(kSpec));
        CListViewRows listRows(list);
        CDumpRows rows(eFormat);
        rows.Begin(kSpec);
        for (int nRow = 0; nRow < 2; ++nRow) {
            EXPECT_EQ(rows.AddRow(vecTexts), listRows.AddRow(vecTexts));
            EXPECT_EQ(rows.ColumnCount(), listRows.ColumnCount());
        }
        CDumpedList dumped{true, 9, 1, 0, 2, &list};
        const std::string strListed = ListedText(eFormat, dumped);
        dumped.pList = nullptr;
        EXPECT_EQ(Held([&](COutBuffer& out) { rows.Write(out, dumped); }), strListed);
        if (vecTexts.size() > 0 && vecTexts[0].size() > kMaxCellBytes) {
            std::string strCut;
            EXPECT_NE(strListed.find(CapCellText(vecTexts[0], strCut)), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DumpStreamRows, testing::ValuesIn(RowCases()),
                         [](const testing::TestParamInfo<CRowCase>& paramInfo) {
                             return std::string(paramInfo.param.m_pszName);
                         });

// A view may hand an empty text that points nowhere; the list's store makes
// it an empty cell like any other.
TEST(DumpStreamRows, TakeEmptyTextsThatPointNowhere) {
    constexpr const char* kSpec = "一, 10; 二, 20";
    for (const DumpFormat eFormat : {DumpFormat::Text, DumpFormat::Json}) {
        CSortListCtrl list;
        ASSERT_TRUE(list.SetColumnSpec(kSpec));
        CListViewRows listRows(list);
        CDumpRows rows(eFormat);
        rows.Begin(kSpec);
        for (const std::initializer_list<std::string_view> texts :
             {std::initializer_list<std::string_view>{std::string_view(), "b"},
              {"a", std::string_view()},
              {std::string_view()}}) {
            listRows.AddRow(texts);
            rows.AddRow(texts);
        }
        CDumpedList dumped{false, 1, 0, 0, 3, &list};
        const std::string strListed = ListedText(eFormat, dumped);
        EXPECT_EQ(Held([&](COutBuffer& out) { rows.Write(out, dumped); }), strListed);
    }
}

TEST(DumpStreamRows, WithoutColumnsTakeNoRowAndWriteAnEmptyTitleLine) {
    CDumpRows rows(DumpFormat::Text);
    rows.Begin("");
    EXPECT_EQ(rows.AddRow({"a", "b"}), -1);
    EXPECT_EQ(rows.RowCount(), 0);
    const CDumpedList dumped{false, 3, 0, 0, 0, nullptr};
    EXPECT_EQ(Held([&](COutBuffer& out) { rows.Write(out, dumped); }), "## view 3:0 result 0\n\n");
}

// A list refilled with another spec takes the new columns, and forgets the
// rows of the one before.
TEST(DumpStreamRows, EachListBeginsAnew) {
    CDumpRows rows(DumpFormat::Json);
    rows.Begin("a, 1; b, 2");
    rows.AddRow({"1", "2"});
    rows.Begin("c, 1");
    EXPECT_EQ(rows.AddRow({"3", "4"}), 0);
    const CDumpedList dumped{true, 7, 2, 1, 1, nullptr};
    EXPECT_EQ(Held([&](COutBuffer& out) { rows.Write(out, dumped); }),
              R"({"kind":7,"index":2,"selector":1,"result":1,"columns":["c"],"rows":[["3"]]})");
}
} // namespace
