// lumvex-dump's writers escape cell texts as the rules say wherever the byte
// sits in a text: the text output as EscapeText's four escapes, the JSON
// output exactly as the JSON library writes the same strings, invalid UTF-8
// included. Every byte from 1 to 255 goes into an export name at places that
// fall in the first, the middle and the last bytes of a word.

#include "views/PeListCtrl.h"

#include "DumpRun.h"
#include "PeBuilder.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {
using ordered_json = nlohmann::ordered_json;
constexpr NodeKind kExportKind = NodeKind::ExportDirectory;

std::vector<std::string> NamesWithEveryByte() {
    std::vector<std::string> vecNames;
    // The count starts at 1 because a zero byte would end the name in the image. The counter is an
    // int, since an unsigned char could never reach 256 and the loop would not end. With the pair
    // {8, 8} the byte has index 8, the first of the second eight-byte word; with {15, 1} it has
    // index 15, the last of that word.
    for (int nByte = 1; nByte < 256; ++nByte)
        for (auto [nBefore, nAfter] : {std::pair{0, 0}, {3, 4}, {7, 0}, {8, 8}, {15, 1}})
            vecNames.push_back(std::string(static_cast<std::size_t>(nBefore), 'a') +
                               static_cast<char>(nByte) +
                               std::string(static_cast<std::size_t>(nAfter), 'z'));
    // A whole character, and sequences cut short.
    vecNames.insert(vecNames.end(), {"中文名", "ab\xE4\xB8", "\xE4\xB8\xADok", "\xC3"});
    // 255 bytes at five places and the four extra names make 1279 names.
    return vecNames;
}

ByteVector ExportImageNamed(const std::vector<std::string>& vecNames) {
    CExportSpec spec{.m_strModuleName = "escape.dll"};
    for (std::size_t i = 0; i < vecNames.size(); ++i) {
        // Name i refers to function i, whose address is 0x1000 + 4 * i, so the rows differ in more
        // than their names: name 2 goes with 0x1008.
        spec.m_functions.emplace_back(0x1000u + 4u * static_cast<std::uint32_t>(i));
        spec.m_names.push_back({vecNames[i], static_cast<std::uint16_t>(i)});
    }
    CPeBuilder builder;
    builder.AddExportSection(0x2000, spec);
    return builder.Build();
}

// Works in a single pass, so an added backslash is not escaped again. A tab becomes a backslash
// and a t, while a backslash followed by a t in the input becomes two backslashes and a t, which
// keeps the two apart.
std::string Escaped(const std::string& strText) {
    std::string strOut;
    for (char ch : strText) {
        switch (ch) {
        case '\t':
            strOut += "\\t";
            break;
        case '\n':
            strOut += "\\n";
            break;
        case '\r':
            strOut += "\\r";
            break;
        case '\\':
            strOut += "\\\\";
            break;
        default:
            strOut += ch;
        }
    }
    return strOut;
}

class DumpEscape : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_document.Image().LoadFileBytes(m_image.data(), m_image.size()), 0);
        m_nResult = m_list.ShowDetailList(kExportKind, 0, 0);
        ASSERT_EQ(m_nResult, static_cast<int>(NamesWithEveryByte().size()));
    }

    ByteVector m_image = ExportImageNamed(NamesWithEveryByte());
    CTempFile m_file{m_image, ".dll"};
    CPeDocument m_document;
    CPeListCtrl m_list{m_document};
    int m_nResult = 0;
};

TEST_F(DumpEscape, TextCellsCarryTheFourEscapesAndNothingElse) {
    std::string strExpected;
    // Row -1 stands for the title line, so titles go through the same escaping and separators as
    // cells.
    for (int nRow = -1; nRow < m_list.RowCount(); ++nRow) {
        for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn) {
            // The separator is added outside Escaped and stays a real tab; only tabs within a cell
            // are escaped.
            strExpected += nColumn > 0 ? "\t" : "";
            strExpected += Escaped(nRow < 0 ? m_list.ColumnTitle(nColumn)
                                            : std::string(m_list.CellText(nRow, nColumn)));
        }
        strExpected += '\n';
    }
    const CDumpRun run = RunDump({m_file.Path(), "--detail", "8:0"});
    ASSERT_EQ(run.m_nExit, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, strExpected);
}

TEST_F(DumpEscape, JsonIsWhatTheLibraryWritesForTheSameList) {
    ordered_json rows = ordered_json::array();
    for (int nRow = 0; nRow < m_list.RowCount(); ++nRow) {
        ordered_json cells = ordered_json::array();
        for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn)
            cells.push_back(std::string(m_list.CellText(nRow, nColumn)));
        rows.push_back(std::move(cells));
    }
    ordered_json columns = ordered_json::array();
    for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn)
        columns.push_back(m_list.ColumnTitle(nColumn));
    // The outputs are compared as strings, so the order of the members counts, and ordered_json
    // keeps them as written here.
    const ordered_json list = {{"kind", kExportKind}, {"index", 0},         {"selector", 0},
                               {"result", m_nResult}, {"columns", columns}, {"rows", rows}};
    // The library's default handler throws on invalid UTF-8, which many of these names contain;
    // replace writes U+FFFD in its place. The indent of -1 keeps everything on one line.
    const std::string strExpected =
        list.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";

    const CDumpRun run = RunDump({m_file.Path(), "--detail", "8:0", "--json"});
    ASSERT_EQ(run.m_nExit, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, strExpected);
}
} // namespace
