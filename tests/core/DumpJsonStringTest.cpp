// The JSON writer escapes strings by itself; the JSON library stays the
// reference: the same text for every string, over random bytes with
// malformed UTF-8 of every kind, and over every text of every fixture and
// broken image (tree nodes, column titles, cells) and their whole --all.

#include "dump/DumpAll.h"
#include "dump/DumpJson.h"
#include "dump/DumpList.h"

#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include "AddressSpace.h"
#include "BrokenImages.h"
#include "FileBytes.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string Ours(std::string_view text) {
    COutBuffer out;
    AppendJsonString(out, text);
    return std::string(out.Held());
}

std::string Library(std::string_view text) {
    return JsonText(nlohmann::ordered_json(std::string(text)));
}

// Bytes where UTF-8 and JSON escaping decide something: controls, the quote
// and backslash, DEL, every kind of lead byte and the limits of the second
// byte after E0, ED, F0 and F4.
constexpr std::array<unsigned char, 27> kTellingBytes = {
    0x00, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x1F, '"',  '\\', 0x7F, 0x80, 0x8F, 0x90, 0x9F,
    0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};

TEST(DumpJsonString, RandomBytesAreEscapedAsTheLibraryEscapesThem) {
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> telling(0, kTellingBytes.size() - 1);
    for (int nText = 0; nText < 200000; ++nText) {
        std::string strText;
        const int nLength = length(random);
        for (int i = 0; i < nLength; ++i) {
            switch (kind(random)) {
            case 0:
                strText += static_cast<char>(anyByte(random));
                break;
            case 1:
                strText += static_cast<char>(kTellingBytes[telling(random)]);
                break;
            case 2:
                strText += static_cast<char>(0x80 + anyByte(random) % 0x40); // continuation
                break;
            default:
                strText += static_cast<char>('a' + anyByte(random) % 26);
            }
        }
        ASSERT_EQ(Ours(strText), Library(strText)) << testing::PrintToString(strText);
    }
}

// Each malformed form beside well-formed neighbours, at a string's start,
// middle and end.
TEST(DumpJsonString, MalformedSequencesAreReplacedAsTheLibraryReplacesThem) {
    const std::vector<std::string> vecForms = {"\xC3",
                                               "\xE4\xB8",
                                               "\xF0\x9F\x98",
                                               "\x80",
                                               "\xBF\xBF",
                                               "\xC0\xAF",
                                               "\xC1\xBF",
                                               "\xE0\x80\xAF",
                                               "\xE0\x9F\xBF",
                                               "\xED\xA0\x80",
                                               "\xED\xBF\xBF",
                                               "\xF0\x8F\xBF\xBF",
                                               "\xF4\x90\x80\x80",
                                               "\xF5\x80\x80\x80",
                                               "\xFF",
                                               "\xE4\x41\xB8",
                                               "\xF0\x9F\x41\x98",
                                               "\xE4\xB8\xAD",
                                               "\xF4\x8F\xBF\xBF",
                                               "\xED\x9F\xBF"};
    for (const std::string& strForm : vecForms)
        for (const std::string& strText :
             {strForm, "ab" + strForm + "cd", "中" + strForm + "文", strForm + strForm}) {
            EXPECT_EQ(Ours(strText), Library(strText)) << testing::PrintToString(strText);
        }
}

struct CNamedImage {
    std::string m_strName;
    ByteVector m_bytes;
};

void PrintTo(const CNamedImage& image, std::ostream* pOut) {
    *pOut << image.m_strName;
}

std::vector<CNamedImage> EveryImage() {
    std::vector<CNamedImage> images;
    for (const auto& entry : std::filesystem::directory_iterator(LUMVEX_FIXTURE_DIR))
        if (entry.path().extension() == ".exe" || entry.path().extension() == ".dll")
            images.push_back(
                {entry.path().filename().string(), ReadFileBytes(entry.path().string())});
    // A 32-bit program refuses images of 2 GiB, as its system would.
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_nLoad == 0 && FitsAddressSpace(image.Bytes()))
            images.push_back({image.m_strName, image.Bytes()});
    return images;
}

void CollectNodeTexts(const PeTreeNode& node, std::vector<std::string>& vecTexts) {
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren) {
        vecTexts.push_back(pChild->strText);
        CollectNodeTexts(*pChild, vecTexts);
    }
}

class DumpJsonStringOfImage : public testing::TestWithParam<CNamedImage> {};

TEST_P(DumpJsonStringOfImage, EveryTextIsEscapedAsTheLibraryEscapesIt) {
    const CLogCapture log;
    std::size_t nEscaped = 0;
    {
        const ByteVector& bytes = GetParam().m_bytes;
        CPeDocument document;
        ASSERT_EQ(document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
        CPeTreeContent tree;
        BuildTree(tree, document.Image());
        std::vector<std::string> vecTexts;
        CollectNodeTexts(*tree.Root(), vecTexts);
        CPeListCtrl list{document};
        for (const auto& vecRequests : {ViewRequests(tree), DetailRequests(tree)})
            for (const CListRequest& request : vecRequests) {
                DumpList(list, request);
                for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                    vecTexts.push_back(list.ColumnTitle(nColumn));
                for (const RowRecord& row : list.Rows())
                    for (std::string_view cell : row.Texts())
                        vecTexts.emplace_back(cell);
            }
        std::sort(vecTexts.begin(), vecTexts.end());
        vecTexts.erase(std::unique(vecTexts.begin(), vecTexts.end()), vecTexts.end());
        for (const std::string& strText : vecTexts) {
            const std::string strLibrary = Library(strText);
            ASSERT_EQ(Ours(strText), strLibrary) << testing::PrintToString(strText);
            if (strLibrary.size() != strText.size() + 2)
                ++nEscaped;
        }
        // The Chinese titles at least are not plain ASCII; the hex cells are.
        EXPECT_GT(nEscaped, 0u);
        EXPECT_GT(vecTexts.size(), nEscaped);
    }
}

// The whole --all object, read back by the library and written again, is
// the same text but for the line feeds between lists (a string holds none
// unescaped): every string in it is in the library's form.
TEST_P(DumpJsonStringOfImage, AllIsTheLibrarysOwnText) {
    const CLogCapture log;
    {
        const ByteVector& bytes = GetParam().m_bytes;
        CPeDocument document;
        ASSERT_EQ(document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
        CPeTreeContent tree;
        BuildTree(tree, document.Image());
        std::ostringstream out;
        WriteAllJson(out, document, tree, "FILE", 0);
        std::string strOurs = out.str();
        const auto value = nlohmann::ordered_json::parse(strOurs);
        std::erase(strOurs, '\n');
        ASSERT_EQ(JsonText(value), strOurs);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DumpJsonStringOfImage, testing::ValuesIn(EveryImage()),
                         [](const testing::TestParamInfo<CNamedImage>& paramInfo) {
                             std::string strName = paramInfo.param.m_strName;
                             std::erase(strName, '.');
                             return strName;
                         });
} // namespace
