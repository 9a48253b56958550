// lumvex-dump run as a process: its output formats, exit codes and messages.

#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include "DumpRun.h"
#include "Fixtures.h"
#include "PeBuilder.h"
#include "TempFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {
using nlohmann::json;
using ::testing::HasSubstr;

// Keeps every empty part, also the last: "a\t" gives "a" and "", and an empty string gives one
// empty part. When no separator is left, the count passed to substr is far larger than the rest,
// which substr cuts to the end of the string.
std::vector<std::string> Split(const std::string& strLine, char chSeparator) {
    std::vector<std::string> vecParts;
    std::size_t nStart = 0;
    for (;;) {
        std::size_t nAt = strLine.find(chSeparator, nStart);
        vecParts.push_back(strLine.substr(nStart, nAt - nStart));
        if (nAt == std::string::npos)
            return vecParts;
        nStart = nAt + 1;
    }
}

// A section with 0x20 bytes of filler; the tests care about its name and place only. The name may
// hold any bytes, including special and invalid ones.
CSectionSpec Section(std::string strName, std::uint32_t dwVa) {
    CSectionSpec section;
    section.m_strName = std::move(strName);
    section.m_dwVirtualAddress = dwVa;
    section.m_data = ByteVector(0x20, 0x90);
    return section;
}

// An image with one section per name and no data directories set here. The sections start at
// 0x1000 and lie 0x1000 apart, so two names get 0x1000 and 0x2000; the 0x20 bytes of each fit well
// within that distance.
ByteVector ImageWithSections(const std::vector<std::string>& vecNames) {
    CPeBuilder builder;
    std::uint32_t dwVa = 0x1000;
    for (const std::string& strName : vecNames) {
        builder.AddSection(Section(strName, dwVa));
        dwVa += 0x1000;
    }
    return builder.Build();
}

// The list as the field list itself holds it after the call.
json ListInProcess(CPeListCtrl& list, bool bDetail, int nKind, int nIndex, int nSelector) {
    // The call fills the list and has to come before any title or cell is read. The next call
    // refills the same list, so the texts are copied into JSON here, and callers can collect
    // several results from one list.
    int nResult =
        bDetail ? list.ShowDetailList(nKind, nIndex, nSelector) : list.ShowView(nKind, nIndex);
    json columns = json::array();
    for (int c = 0; c < list.ColumnCount(); ++c)
        columns.push_back(list.ColumnTitle(c));
    json rows = json::array();
    for (int r = 0; r < list.RowCount(); ++r) {
        json row = json::array();
        for (int c = 0; c < list.ColumnCount(); ++c)
            row.push_back(list.CellText(r, c));
        rows.push_back(row);
    }
    // The same members as the tool writes, so whole lists can be compared with ==. A view has no
    // selector and reports 0.
    return {{"kind", nKind},     {"index", nIndex},    {"selector", bDetail ? nSelector : 0},
            {"result", nResult}, {"columns", columns}, {"rows", rows}};
}

// Puts each node before its children, which is the order in which the tree is printed. The node
// passed in is not added itself, so a call with the root gives only the visible nodes.
void CollectDepthFirst(const PeTreeNode& node, std::vector<const PeTreeNode*>& vecNodes) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        vecNodes.push_back(node.ChildAt(i));
        CollectDepthFirst(*node.ChildAt(i), vecNodes);
    }
}

// The end of the message for a file that does not load, from the bracket that closes the path
// onwards.
const char* const kFailureSuffix = "] 路径不存在或不是标准得Pe文件!\n";
} // namespace

TEST(DumpTool, BadArgumentsExitWithOneAndTheUsage) {
    std::string strFile = FixturePath("hello.exe");
    // The less obvious cases: a view takes no selector (1:2:3) and a detail list needs an index (7
    // and 7:). Numbers are decimal only (0x5) and must fit an int, which 99999999999 does not, as
    // the limit is 2147483647. --all takes no value and does not go together with --view or
    // --detail, in either order.
    const std::vector<std::vector<std::string>> kCases = {
        {},
        {"--json"},
        {strFile, "--bogus"},
        {"-x", strFile},
        {strFile, strFile},
        {strFile, "--view"},
        {strFile, "--view", "abc"},
        {strFile, "--view", "1:x"},
        {strFile, "--view", "1:2:3"},
        {strFile, "--view", "99999999999"},
        {strFile, "--view", "0x5"},
        {strFile, "--detail", "7"},
        {strFile, "--detail", "7:"},
        {strFile, "--view", "1", "--all"},
        {strFile, "--all", "--detail", "7:0"},
        {strFile, "--all=1"},
    };
    ExpectUsageErrors(kCases);
}

TEST(DumpTool, HelpExplainsEveryOptionAndTheExitStatus) {
    CDumpRun run = RunDump({"--help"});
    EXPECT_EQ(run.m_nExit, 0);
    // The word "\\t" is a backslash and a letter: the help has to show the escape as it is written
    // in the output, not a real tab.
    for (const char* pszWord : {"--view KIND[:INDEX]", "--detail KIND:INDEX[:SELECTOR]", "--all",
                                "--json", "\\t", "\"load\"", "Exit status", "0  the file loaded",
                                "1  bad arguments", "2  the file", "3  the output"})
        EXPECT_THAT(run.m_strOut, HasSubstr(pszWord));
}

#ifndef _WIN32
TEST(DumpTool, OutputThatCannotBeWrittenExitsWithThree) {
    // /dev/full takes no byte: every write fails as on a full disk.
    for (const char* pszArgs : {"--all", "--all --json", "--help"}) {
        // The redirection needs a shell. The tool's path arrives as $0 and the file as $1, both
        // quoted, while the options are pasted into the script so that "--all --json" splits into
        // two arguments. exec puts the tool in the shell's place, so the exit status read below is
        // the tool's own.
        CProgramCall call;
        call.m_strExe = "/bin/sh";
        call.m_vecArgs = {"-c", std::string("exec \"$0\" \"$1\" ") + pszArgs + " >/dev/full",
                          LUMVEX_DUMP_EXE, FixturePath("exports.dll")};
        CChildRun run;
        ASSERT_TRUE(RunProgram(call, run));
        EXPECT_EQ(run.m_nExit, 3) << pszArgs;
        EXPECT_THAT(run.m_strErr, HasSubstr("the output could not be written")) << pszArgs;
    }
}
#endif

// Three ways to fail: no such file, a file that is no image, and a directory. Each must give the
// same message whatever was asked for, and standard output stays empty, even with --json alone.
// Only --all together with --json writes something, as the next test shows.
TEST(DumpTool, FileThatDoesNotLoadExitsWithTwoAndTheStatusText) {
    CTempDir dir;
    std::string strText = dir.WriteFile("notes.txt", ByteVector{'n', 'o', ' ', 'P', 'E'});
    for (const std::string& strPath : {dir.FilePath("missing.dll"), strText, dir.Path()}) {
        for (const std::vector<std::string>& vecOptions :
             std::vector<std::vector<std::string>>{{}, {"--all"}, {"--view", "1"}, {"--json"}}) {
            std::vector<std::string> vecArgs{strPath};
            vecArgs.insert(vecArgs.end(), vecOptions.begin(), vecOptions.end());
            SCOPED_TRACE(::testing::PrintToString(vecArgs));
            CDumpRun run = RunDump(vecArgs);
            EXPECT_EQ(run.m_nExit, 2);
            EXPECT_EQ(run.m_strErr, "[文件路径 : " + strPath + kFailureSuffix);
            EXPECT_EQ(run.m_strOut, "");
        }
    }
}

TEST(DumpTool, JsonAllOfAFileThatDoesNotLoadHoldsTheCodeAndEmptyArrays) {
    CTempDir dir;
    std::string strPath = dir.FilePath("missing.dll");
    CDumpRun run = RunDump({strPath, "--all", "--json"});
    EXPECT_EQ(run.m_nExit, 2);
    EXPECT_EQ(run.m_strErr, "[文件路径 : " + strPath + kFailureSuffix);
    // The load code -2 is a value inside the output and differs from the exit status 2. Comparing
    // the whole object also rules out further members.
    json expected = {{"file", strPath},
                     {"load", -2},
                     {"tree", json::array()},
                     {"views", json::array()},
                     {"details", json::array()}};
    EXPECT_EQ(json::parse(run.m_strOut), expected);
}

TEST(DumpTool, TreeIsIndentedWithKindAndIndex) {
    CTempFile file(ImageWithSections({".text", ".data"}));
    CDumpRun run = RunDump({file.Path()});
    EXPECT_EQ(run.m_nExit, 0);
    EXPECT_EQ(run.m_strErr, "");
    // Each level is indented by two spaces. The index counts from 0 again under every parent: the
    // NT headers are 1 as the second child, and their own children start at 0. The node for the
    // data directories has no children because the image has none.
    EXPECT_EQ(run.m_strOut, "头部  (kind 0, index 0)\n"
                            "  DOS 头  (kind 1, index 0)\n"
                            "  NT 头  (kind 2, index 1)\n"
                            "    文件头  (kind 3, index 0)\n"
                            "    可选文件头  (kind 4, index 1)\n"
                            "      数据目录  (kind 5, index 0)\n"
                            "  节头  (kind 0, index 2)\n"
                            "    .text  (kind 6, index 0)\n"
                            "    .data  (kind 6, index 1)\n"
                            "数据目录详细信息  (kind 0, index 1)\n"
                            "文件信息  (kind 21, index 2)\n");
}

TEST(DumpTool, TabsLineEndsAndBackslashesInTextsAreEscaped) {
    // Eight bytes, all of them special but the letters.
    CTempFile file(ImageWithSections({std::string("a\tb\\c\nd\r", 8)}));
    // The text the output must hold: a backslash and a letter for tab, line feed and carriage
    // return, and two backslashes for one.
    const std::string strEscaped = "a\\tb\\\\c\\nd\\r";

    CDumpRun tree = RunDump({file.Path()});
    // The line feed in front pins the start of the line, and four spaces are the indent of a
    // section, two levels below the top.
    EXPECT_THAT(tree.m_strOut, HasSubstr("\n    " + strEscaped + "  (kind 6, index 0)\n"));

    CDumpRun view = RunDump({file.Path(), "--view", "6:0"});
    ASSERT_EQ(view.m_nExit, 0);
    std::vector<std::string> vecLines = Lines(view.m_strOut);
    ASSERT_EQ(vecLines.size(), 11u); // titles and the ten fields of a section header
    for (const std::string& strLine : vecLines) {
        SCOPED_TRACE(strLine);
        // A tab left as it is would make six cells of five, and a line feed left as it is would
        // already have changed the number of lines checked above.
        EXPECT_EQ(Split(strLine, '\t').size(), 5u);
        EXPECT_EQ(strLine.find('\r'), std::string::npos);
    }
    EXPECT_THAT(view.m_strOut, HasSubstr(strEscaped));
}

// Compares what the process prints with what the field list holds in this process for the same
// file. Cells are compared after a plain split, without undoing escapes, so the chosen lists must
// have no tab, line end or backslash in their texts.
TEST(DumpTool, TextListIsTheTitlesThenOneLinePerRow) {
    std::string strFile = FixturePath("hello.exe");
    CPeListCtrl list;
    ASSERT_EQ(list.GetImage().LoadFile(strFile.c_str()), 0);
    struct {
        std::vector<std::string> vecOption;
        json expected;
    } const kCases[] = {
        {{"--view", "3"}, ListInProcess(list, false, 3, 0, 0)},
        {{"--view", "6:2"}, ListInProcess(list, false, 6, 2, 0)},
        {{"--detail", "7:0:2"}, ListInProcess(list, true, 7, 0, 2)},
        {{"--detail", "9:0"}, ListInProcess(list, true, 9, 0, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.vecOption));
        std::vector<std::string> vecArgs{strFile};
        vecArgs.insert(vecArgs.end(), c.vecOption.begin(), c.vecOption.end());
        CDumpRun run = RunDump(vecArgs);
        EXPECT_EQ(run.m_nExit, 0);
        // An empty list would leave nothing to compare, so the chosen cases must have rows.
        ASSERT_GT(c.expected["rows"].size(), 0u);
        std::vector<std::string> vecLines = Lines(run.m_strOut);
        // Must stop the test on failure, since the loop reads line r + 1 for every expected row.
        ASSERT_EQ(vecLines.size(), c.expected["rows"].size() + 1);
        EXPECT_EQ(Split(vecLines[0], '\t'), c.expected["columns"].get<std::vector<std::string>>());
        for (std::size_t r = 0; r < c.expected["rows"].size(); ++r)
            EXPECT_EQ(Split(vecLines[r + 1], '\t'),
                      c.expected["rows"][r].get<std::vector<std::string>>());
    }
}

// Every fixture's --all: the views of kinds 1 to 9 and the file information
// in tree order, then the detail lists, each exactly as the field list holds
// it (the file information without its hashes, as plain --all leaves them).
TEST(DumpTool, JsonAllHoldsTheTreeAndEveryListInTreeOrder) {
    for (const CFixtureFacts& facts : AllFixtureFacts()) {
        SCOPED_TRACE(facts.m_strFile);
        std::string strFile = FixturePath(facts.m_strFile.c_str());
        CDumpRun run = RunDump({strFile, "--all", "--json"});
        ASSERT_EQ(run.m_nExit, 0);
        EXPECT_EQ(run.m_strErr, "");
        json dumped = json::parse(run.m_strOut);

        CPeListCtrl list;
        ASSERT_EQ(list.GetImage().LoadFile(strFile.c_str()), 0);
        // Has to be set before the file information (kind 21) is listed, or that list would differ
        // from the one plain --all writes.
        list.SetFileHashesComputed(false);
        CPeTreeContent tree;
        BuildTree(tree, list.GetImage());
        std::vector<const PeTreeNode*> vecNodes;
        CollectDepthFirst(*tree.Root(), vecNodes);
        json views = json::array();
        json details = json::array();
        for (const PeTreeNode* pNode : vecNodes) {
            int nKind = static_cast<int>(pNode->nKind);
            // Covers just the kinds these fixtures have. A fixture with a node of another kind
            // that has a view, such as 10 or 12, would need this condition and the one for the
            // details extended.
            if ((nKind >= 1 && nKind <= 9) || nKind == 21)
                views.push_back(ListInProcess(list, false, nKind, pNode->nIndex, 0));
        }
        for (const PeTreeNode* pNode : vecNodes) {
            int nKind = static_cast<int>(pNode->nKind);
            // An imported DLL has two detail lists, selectors 1 and 2, which follow each other
            // before the next node's. Exports and relocation blocks have one each, with selector
            // 0.
            if (nKind == 7) {
                details.push_back(ListInProcess(list, true, 7, pNode->nIndex, 1));
                details.push_back(ListInProcess(list, true, 7, pNode->nIndex, 2));
            } else if (nKind == 8 || nKind == 9) {
                details.push_back(ListInProcess(list, true, nKind, pNode->nIndex, 0));
            }
        }
        EXPECT_EQ(dumped["file"], strFile);
        EXPECT_EQ(dumped["load"], 0);
        EXPECT_EQ(dumped["views"], views);
        EXPECT_EQ(dumped["details"], details);
        EXPECT_EQ(dumped["tree"], json::parse(RunDump({strFile, "--json"}).m_strOut));
        // The lists above are derived from the tree, so a node missing from it would be missing on
        // both sides. This count comes from the known facts of the fixture instead: 2 imports, no
        // exports and 1 relocation block would give 2 * 2 + 0 + 1 = 5.
        EXPECT_EQ(dumped["details"].size(), 2 * facts.m_imports.size() +
                                                (facts.m_exports.m_bPresent ? 1 : 0) +
                                                facts.m_relocationBlocks.size());
    }
}

TEST(DumpTool, JsonTreeNodesHoldTextKindIndexAndChildren) {
    CTempFile file(ImageWithSections({".text"}));
    CDumpRun run = RunDump({file.Path(), "--json"});
    ASSERT_EQ(run.m_nExit, 0);
    json tree = json::parse(run.m_strOut);
    ASSERT_TRUE(tree.is_array());
    ASSERT_EQ(tree.size(), 3u);
    // The braces decide the JSON type: a list made up only of pairs that start with a string
    // becomes an object. The extra pair of braces around the child makes an array holding one
    // object.
    json expectedSections = {
        {"text", "节头"},
        {"kind", 0},
        {"index", 2},
        {"children",
         {{{"text", ".text"}, {"kind", 6}, {"index", 0}, {"children", json::array()}}}}};
    EXPECT_EQ(tree[0]["text"], "头部");
    ASSERT_EQ(tree[0]["children"].size(), 3u);
    EXPECT_EQ(tree[0]["children"][2], expectedSections);
    EXPECT_EQ(
        tree[1],
        (json{
            {"text", "数据目录详细信息"}, {"kind", 0}, {"index", 1}, {"children", json::array()}}));
    EXPECT_EQ(
        tree[2],
        (json{{"text", "文件信息"}, {"kind", 21}, {"index", 2}, {"children", json::array()}}));
}

TEST(DumpTool, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    CTempFile file(ImageWithSections({std::string("\xFF\xFEok\xC3", 5)}));
    // Each of the three invalid bytes becomes its own U+FFFD, which is EF BF BD in UTF-8. The last
    // byte, C3, would start a two-byte character, but nothing follows it.
    const std::string strReplaced = "\xEF\xBF\xBD\xEF\xBF\xBDok\xEF\xBF\xBD";
    CDumpRun all = RunDump({file.Path(), "--all", "--json"});
    ASSERT_EQ(all.m_nExit, 0);
    json dumped = json::parse(all.m_strOut); // throws on invalid UTF-8
    // The way down the tree: the headers, their third child (the section headers), and the first
    // section in it.
    EXPECT_EQ(dumped["tree"][0]["children"][2]["children"][0]["text"], strReplaced);
    EXPECT_THAT(dumped["views"].dump(), HasSubstr(strReplaced));
    // The text output keeps the bytes as the file has them.
    CDumpRun text = RunDump({file.Path()});
    EXPECT_THAT(text.m_strOut, HasSubstr("    \xFF\xFEok\xC3  (kind 6, index 0)\n"));
}

TEST(DumpTool, KindsWithoutAListGiveNoColumnsNoRowsAndTheErrorLines) {
    CTempFile file(ImageWithSections({".text"}));
    // Kinds below, above and between the valid ones. Kind 6 has a view but no detail list, so it
    // fails only with --detail.
    const std::vector<std::vector<std::string>> kCases = {
        {"--view", "0"},     {"--view", "22"},      {"--view", "-1:3"},
        {"--detail", "6:0"}, {"--detail", "0:0:1"}, {"--detail", "20:1"},
    };
    for (const std::vector<std::string>& vecOption : kCases) {
        SCOPED_TRACE(::testing::PrintToString(vecOption));
        std::vector<std::string> vecArgs{file.Path()};
        vecArgs.insert(vecArgs.end(), vecOption.begin(), vecOption.end());
        // "0:0:1" splits into kind, index and selector; for "0" the two missing numbers are
        // expected as 0. The sign in "-1:3" belongs to the number, so kind -1 gets past the
        // argument check and is answered like any other unknown kind.
        std::vector<std::string> vecNumbers = Split(vecOption[1], ':');
        int nKind = std::stoi(vecNumbers[0]);
        bool bDetail = vecOption[0] == "--detail";

        CDumpRun text = RunDump(vecArgs);
        EXPECT_EQ(text.m_nExit, 0);
        EXPECT_EQ(text.m_strOut, "\n"); // the line of titles, without a title
        std::string strError = "错误的标志！ nVar : " + std::to_string(nKind) + "\n";
        std::vector<std::string> vecErrors = Lines(text.m_strErr);
        ASSERT_EQ(vecErrors.size(), 2u) << text.m_strErr;
        // Only the end of each line is compared, so whatever the log puts in front of the message
        // does not matter. The line end is added back because Lines() has split it off.
        for (const std::string& strLine : vecErrors)
            EXPECT_THAT(strLine + "\n", ::testing::EndsWith(strError));

        // The same request again as JSON: an unknown kind is a valid request with an empty answer,
        // so the exit status stays 0 and the object keeps all its members.
        vecArgs.push_back("--json");
        CDumpRun run = RunDump(vecArgs);
        EXPECT_EQ(run.m_nExit, 0);
        json expected = {
            {"kind", nKind},
            {"index", vecNumbers.size() > 1 ? std::stoi(vecNumbers[1]) : 0},
            {"selector", bDetail && vecNumbers.size() > 2 ? std::stoi(vecNumbers[2]) : 0},
            {"result", 0},
            {"columns", json::array()},
            {"rows", json::array()}};
        EXPECT_EQ(json::parse(run.m_strOut), expected);
    }
}

// For the view, leaving out the index must give the same bytes as writing 0. For the detail list
// only the selector may be left out, and it is reported as 0.
TEST(DumpTool, IndexAndSelectorDefaultToZero) {
    std::string strFile = FixturePath("exports.dll");
    EXPECT_EQ(RunDump({strFile, "--view", "6", "--json"}).m_strOut,
              RunDump({strFile, "--view", "6:0", "--json"}).m_strOut);
    json detail = json::parse(RunDump({strFile, "--detail", "8:0", "--json"}).m_strOut);
    EXPECT_EQ(detail["selector"], 0);
    EXPECT_GT(detail["rows"].size(), 0u);
}

TEST(DumpTool, TextAllPrintsTheTreeThenCaptionedLists) {
    std::string strFile = FixturePath("ordinal.exe");
    CDumpRun run = RunDump({strFile, "--all"});
    ASSERT_EQ(run.m_nExit, 0);
    CDumpRun tree = RunDump({strFile});
    // The output has to begin with exactly what a run without options prints. If it is shorter,
    // substr returns what there is and the comparison fails.
    ASSERT_EQ(run.m_strOut.substr(0, tree.m_strOut.size()), tree.m_strOut);

    json dumped = json::parse(RunDump({strFile, "--all", "--json"}).m_strOut);
    std::vector<std::string> vecExpected;
    for (const std::string strMember : {"views", "details"})
        for (const json& list : dumped[strMember]) {
            // Rebuilds each caption from the JSON output of the same file, views first. View 3:0
            // with result 7 would read "## view 3:0 result 7"; a detail list has its selector as a
            // third number, as in "## detail 7:0:2 result 4".
            bool bDetail = strMember == "details";
            std::string strCaption = std::string(bDetail ? "## detail " : "## view ") +
                                     std::to_string(list["kind"].get<int>()) + ":" +
                                     std::to_string(list["index"].get<int>());
            if (bDetail)
                strCaption += ":" + std::to_string(list["selector"].get<int>());
            vecExpected.push_back(strCaption + " result " +
                                  std::to_string(list["result"].get<int>()));
        }
    std::vector<std::string> vecCaptions;
    // Picks out the captions by their first three characters, which no title or row of this
    // fixture may begin with. Comparing the whole vectors checks the number of lists and their
    // order as well.
    for (const std::string& strLine : Lines(run.m_strOut))
        if (strLine.rfind("## ", 0) == 0)
            vecCaptions.push_back(strLine);
    EXPECT_EQ(vecCaptions, vecExpected);
}
