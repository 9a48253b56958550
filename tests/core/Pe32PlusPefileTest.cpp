// The PE32+ images as the viewer reads them, fact by fact, against what
// Debian's python3-pefile and the x86_64 objdump -p read from the same file:
// the committed listings of the two PE32+ fixtures (tests/fixtures/pefile/,
// written by build.sh with pefile_pe64_facts.py, and tests/fixtures/objdump/),
// and Wine's 64-bit DLLs, listed here by running the same script and objdump
// as black boxes where they and the DLLs are installed.

#include "DirectoryViewTesting.h"

#include "image/DelayImportWalk.h"
#include "views/DetailSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Turns a PE32+ image into sorted lines of text facts, once from the viewer's list and walks and
// again from the reports of other tools, so that comparing two vectors settles a test. ViewerFacts
// gathers the lines, chiefly through the Add methods, each of which shows a view in m_list and
// then reads the cells of the rows on show; the image must therefore be loaded first and the cells
// read before another view is shown. ObjdumpFacts puts objdump's report into the same words. Equal
// lines are kept, so a different number of repeats is a mismatch too.
std::vector<std::string> SortedLines(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string strLine; std::getline(in, strLine);)
        if (!strLine.empty())
            lines.push_back(strLine);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "序号 : 0x00000008 (8)" is "#8" in pefile's words.
std::string ImportLabel(const std::string& strName) {
    const std::string strOrdinalPrefix = "序号 : ";
    if (!strName.starts_with(strOrdinalPrefix))
        return strName;
    // Base 16 accepts the "0x", and stoul stops at the space before the bracket, so "0x00000008
    // (8)" gives 8 and the label "#8".
    return "#" + std::to_string(std::stoul(strName.substr(strOrdinalPrefix.size()), nullptr, 16));
}

class Pe32PlusPefile : public CDirectoryViewTest {
protected:
    // The position of a descriptor in the walk is also the item index ShowDetailList takes; that
    // ties the DLL name read here to the thunk rows shown for it.
    void AddImportFacts(std::vector<std::string>& facts) {
        const CPeImage& image = m_list.GetImage();
        ImportDescriptorList descriptors;
        image.GetImportDescriptors(descriptors);
        for (std::size_t i = 0; i < descriptors.size(); ++i) {
            const std::string strDll = TextAt(*image.GetImportDllName(descriptors[i]));
            const int nKind = static_cast<int>(NodeKind::ImportDescriptor);
            const int nRows = m_list.ShowDetailList(
                nKind, static_cast<int>(i), static_cast<int>(ThunkSelector::OriginalFirstThunk));
            for (int nRow = 0; nRow < nRows; ++nRow)
                facts.push_back("import " + strDll + " " + ImportLabel(m_list.CellText(nRow, 4)));
        }
    }

    void AddExportFacts(std::vector<std::string>& facts) {
        const int nRows = m_list.ShowDetailList(static_cast<int>(NodeKind::ExportDirectory), 0, 0);
        for (int nRow = 0; nRow < nRows; ++nRow) {
            if (m_list.CellText(nRow, 1) == "0x00000000")
                continue; // an unused ordinal, which pefile does not list
            // The view writes the ordinal in hexadecimal and the fact wants it in decimal, so a
            // cell of 0x0010 becomes "export 16".
            facts.push_back("export " +
                            std::to_string(std::stoul(m_list.CellText(nRow, 2), nullptr, 16)) +
                            " " + m_list.CellText(nRow, 4));
        }
    }

    void AddRelocationFacts(std::vector<std::string>& facts) {
        RelocationBlockList blocks;
        m_list.GetImage().GetRelocationBlocks(blocks);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const int nRows = m_list.ShowDetailList(static_cast<int>(NodeKind::RelocationBlock),
                                                    static_cast<int>(i), 0);
            for (int nRow = 0; nRow < nRows; ++nRow) {
                const std::string strType = m_list.CellText(nRow, 1);
                // Cuts the number out of the brackets: in "DIR64(10)" they stand at 5 and 8, so
                // two characters from position 6 are taken, "10".
                const std::string strNumber = strType.substr(
                    strType.find('(') + 1, strType.find(')') - strType.find('(') - 1);
                // Type 0, ABSOLUTE, is padding that relocates nothing. ObjdumpFacts drops it as
                // well, and the two lists must agree on that.
                if (strNumber != "0")
                    facts.push_back("reloc " + m_list.CellText(nRow, 3) + " " + strNumber);
            }
        }
    }

    // "0x000010B0 - 0x000010F1, 0x00005000" is "0x000010B0 0x000010F1 0x00005000".
    void AddRuntimeFunctionFacts(std::vector<std::string>& facts) {
        // The count returned covers table entries. A table cut at its limit has one more row with
        // a note, which this loop does not reach.
        const int nRows = m_list.ShowView(static_cast<int>(NodeKind::ExceptionTable), 0);
        for (int nRow = 0; nRow < nRows; ++nRow) {
            std::string strValue = m_list.CellText(nRow, 3);
            // A cell without the separator would make find return npos and replace throw
            // std::out_of_range, so a changed cell format cannot pass unnoticed.
            strValue.replace(strValue.find(" - "), 3, " ");
            strValue.replace(strValue.find(", "), 2, " ");
            facts.push_back("runtime " + strValue);
        }
    }

    void AddTlsAndDelayFacts(std::vector<std::string>& facts) {
        const int nCallbacks =
            m_list.ShowDetailList(static_cast<int>(NodeKind::TlsDirectory), 0, 0);
        // Column 2 holds the callback's 64-bit virtual address as the array stores it; its RVA is
        // in the column after.
        for (int nRow = 0; nRow < nCallbacks; ++nRow)
            facts.push_back("tls " + m_list.CellText(nRow, 2));
        const CPeImage& image = m_list.GetImage();
        DelayDescriptorList descriptors;
        GetDelayImportDescriptors(image, descriptors);
        for (std::size_t i = 0; i < descriptors.size(); ++i) {
            auto name = GetDelayFieldRva(image, descriptors[i], pe::delay_descriptor::kDllNameRva);
            // ASSERT_TRUE can stand only in a function returning void, so the facts go out through
            // the parameter. On failure it leaves this function alone: ViewerFacts goes on to sort
            // and return what was gathered, and the test is already marked as failed.
            ASSERT_TRUE(name);
            const int nRows = m_list.ShowDetailList(
                static_cast<int>(NodeKind::DelayImportDescriptor), static_cast<int>(i),
                static_cast<int>(ThunkSelector::OriginalFirstThunk));
            for (int nRow = 0; nRow < nRows; ++nRow)
                facts.push_back("delay " + TextAt(*name) + " " +
                                ImportLabel(m_list.CellText(nRow, 4)));
        }
    }

    // The facts of pefile_pe64_facts.py, from the views and walks, sorted.
    std::vector<std::string> ViewerFacts() {
        std::vector<std::string> facts;
        // 29 fields up to NumberOfRvaAndSizes and one row for the data directories. A PE32 header
        // has BaseOfData as well, so a wrong layout shows here first.
        EXPECT_EQ(m_list.ShowView(static_cast<int>(NodeKind::OptionalHeader), 0), 30);
        char szMagic[16];
        // The # flag writes "0x" and lower-case digits without padding: 0x020B becomes "magic
        // 0x20b", 11 characters and the terminator in a buffer of 16.
        std::snprintf(szMagic, sizeof szMagic, "magic %#lx",
                      std::stoul(m_list.CellText(0, 3), nullptr, 16));
        facts.push_back(szMagic);
        // Row 8 is ImageBase because PE32+ has no BaseOfData; in a PE32 header that field would
        // take row 8 and push ImageBase to row 9.
        facts.push_back("imagebase " + m_list.CellText(8, 3));
        std::vector<std::string> names;
        m_list.GetImage().GetSectionNames(names);
        for (const std::string& strName : names)
            facts.push_back("section " + strName);
        AddImportFacts(facts);
        AddExportFacts(facts);
        AddRelocationFacts(facts);
        AddRuntimeFunctionFacts(facts);
        AddTlsAndDelayFacts(facts);
        std::sort(facts.begin(), facts.end());
        return facts;
    }

    std::string TextAt(std::uint32_t dwRva) const {
        auto text = m_list.GetImage().Reader().Text(dwRva, 256);
        return text ? std::string(text->strText) : "<none>";
    }
};

// The facts objdump -p shows of the same kinds: the imports by name and by
// ordinal, the base relocations and the exception table, each in the words
// of pefile_pe64_facts.py. objdump writes virtual addresses where pefile
// writes RVAs, and has no delay imports.
std::vector<std::string> ObjdumpFacts(std::istream& in) {
    // Maps objdump's type names to the numbers the facts use. The lookup is by at(), which throws
    // on a name not listed here, so an unknown type stops the test instead of losing a relocation.
    static const std::map<std::string, int> kRelocationTypes = {
        {"ABSOLUTE", 0}, {"HIGH", 1}, {"LOW", 2}, {"HIGHLOW", 3}, {"HIGHADJ", 4}, {"DIR64", 10}};
    // The table the current line belongs to. Headings switch it, and any other "The " or "PE File"
    // heading ends the table before it. Relocation lines do not depend on it: their first word is
    // enough.
    enum class Part { None, Imports, Functions } ePart = Part::None;
    std::uint64_t qwImageBase = 0;
    // Keeps an empty line between the heading and the first entry from ending the function table
    // too early.
    bool bFunctionSeen = false;
    // The DLL whose imports are being listed, empty between two lists; an import line counts only
    // while it is set.
    std::string strDll;
    std::vector<std::string> facts;
    // The longest fact is "runtime " with three 64-bit values: even at 16 digits each it takes 64
    // characters.
    char szFact[96];
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream words(strLine);
        std::string strFirst;
        words >> strFirst;
        // The header line has to come before the function table, whose addresses are made into
        // RVAs by subtracting this base.
        if (strFirst == "ImageBase")
            words >> std::hex >> qwImageBase;
        if (strLine.starts_with("The Import Tables"))
            ePart = Part::Imports;
        else if (strLine.starts_with("The Function Table"))
            ePart = Part::Functions;
        else if (strLine.starts_with("The ") || strLine.starts_with("PE File"))
            ePart = Part::None;
        if (strLine.starts_with("\tDLL Name: ")) {
            strDll = strLine.substr(std::strlen("\tDLL Name: "));
        } else if (strFirst == "reloc") {
            // "reloc    0 offset    0 [2000] DIR64"
            const std::size_t nOpen = strLine.find('[');
            const std::size_t nClose = strLine.find(']');
            // Skips the bracket and the space after it: "[2000] DIR64" leaves "DIR64", type 10,
            // and the fact "reloc 0x00002000 10". The name must reach to the end of the line, or
            // the lookup fails.
            const std::string strType = strLine.substr(nClose + 2);
            const int nType = kRelocationTypes.at(strType);
            if (nType == 0)
                continue;
            std::snprintf(szFact, sizeof szFact, "reloc 0x%08lX %d",
                          std::stoul(strLine.substr(nOpen + 1, nClose - nOpen - 1), nullptr, 16),
                          nType);
            facts.push_back(szFact);
        } else if (ePart == Part::Imports && !strDll.empty() && strLine.starts_with("\t") &&
                   strFirst != "vma:" && strFirst != "DLL") {
            // "<thunk> <hint> <name>", or "<thunk> <ordinal> <none>"
            std::string strHint, strName;
            // The thunk is already in strFirst, so these are the second and third words. A line
            // with fewer than three words is no import and is passed over.
            words >> strHint >> strName;
            if (strName.empty())
                continue;
            facts.push_back(
                "import " + strDll + " " +
                (strName == "<none>" ? "#" + std::to_string(std::stoul(strHint)) : strName));
        } else if (ePart == Part::Functions && strFirst.ends_with(":") && strFirst != "vma:") {
            // The first word, ending in a colon, is the address of the entry itself and is not
            // used. With an image base of 0x140000000, a begin address of 0x1400010B0 becomes
            // 0x000010B0.
            std::uint64_t qwBegin = 0, qwEnd = 0, qwUnwind = 0;
            words >> std::hex >> qwBegin >> qwEnd >> qwUnwind;
            std::snprintf(szFact, sizeof szFact, "runtime 0x%08llX 0x%08llX 0x%08llX",
                          static_cast<unsigned long long>(qwBegin - qwImageBase),
                          static_cast<unsigned long long>(qwEnd - qwImageBase),
                          static_cast<unsigned long long>(qwUnwind - qwImageBase));
            facts.push_back(szFact);
            bFunctionSeen = true;
        }
        // A DLL's list ends at an empty line, and so does the function table,
        // which the decoded UNWIND_INFO records follow.
        if (strLine.empty()) {
            strDll.clear();
            if (ePart == Part::Functions && bFunctionSeen)
                ePart = Part::None;
        }
    }
    std::sort(facts.begin(), facts.end());
    return facts;
}

// The facts of the viewer's with the given prefixes.
std::vector<std::string> FactsStartingWith(const std::vector<std::string>& facts,
                                           std::initializer_list<const char*> prefixes) {
    // The order is kept, so a sorted list stays sorted and can be compared directly. A fact that
    // matched two prefixes would be added twice; the prefixes passed must not overlap.
    std::vector<std::string> kept;
    for (const std::string& strFact : facts)
        for (const char* pszPrefix : prefixes)
            if (strFact.starts_with(pszPrefix))
                kept.push_back(strFact);
    return kept;
}

TEST_F(Pe32PlusPefile, FixturesReadAsPefileAndObjdumpReadThem) {
    for (const char* pszFixture : {"exports64.dll", "pe64.exe"}) {
        SCOPED_TRACE(pszFixture);
        std::ifstream listing(FixturePath((std::string("pefile/") + pszFixture + ".txt").c_str()));
        ASSERT_TRUE(listing) << "no pefile listing";
        const std::vector<std::string> expected = SortedLines(listing);
        LoadFixture(pszFixture);
        const std::vector<std::string> viewer = ViewerFacts();
        EXPECT_EQ(viewer, expected);
        std::ifstream objdump(FixturePath((std::string("objdump/") + pszFixture + ".txt").c_str()));
        ASSERT_TRUE(objdump) << "no objdump listing";
        const std::vector<std::string> objdumpFacts = ObjdumpFacts(objdump);
        // A report in which no line is recognised would otherwise match a viewer that found
        // nothing either.
        EXPECT_FALSE(objdumpFacts.empty());
        // Sections, exports, TLS callbacks and delay imports are left out of this comparison,
        // because ObjdumpFacts makes no lines for them.
        EXPECT_EQ(FactsStartingWith(viewer, {"import ", "reloc ", "runtime "}), objdumpFacts);
    }
}

#ifndef _WIN32
std::string CommandOutput(const std::string& strCommand) {
    // The unique_ptr closes the pipe with pclose on each way out, and does not call it when popen
    // returned null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(strCommand.c_str(), "r"), ::pclose);
    std::string strOutput;
    // A pipe that could not be opened and a command that printed nothing both give an empty
    // string; the callers tell success by the number of facts.
    if (!pipe)
        return strOutput;
    std::array<char, 4096> buffer;
    // fread returns 0 at the end of the output. The buffer has no terminator, so exactly cb bytes
    // are appended.
    for (std::size_t cb; (cb = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        strOutput.append(buffer.data(), cb);
    return strOutput;
}

// Real PE32+ files of some size: every section name, import, export,
// relocation and exception-table entry of Wine's 64-bit DLLs as pefile
// reads them, and the imports, relocations and exception tables as objdump
// reads them.
TEST_F(Pe32PlusPefile, WineDllsReadAsPefileAndObjdumpReadThem) {
    const std::string strScript = FixturePath("pefile_pe64_facts.py");
    const std::string strDir = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/";
    // Uses the same interpreter path as the run below, so a python3 found elsewhere cannot pass
    // this check and then fail there.
    if (std::system("/usr/bin/python3 -c 'import pefile' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-pefile is not installed";
    for (const char* pszDll : {"kernel32.dll", "ntdll.dll", "user32.dll", "msvcrt.dll"}) {
        SCOPED_TRACE(pszDll);
        const std::string strPath = strDir + pszDll;
        // GTEST_SKIP leaves the whole test, not just this round: the DLLs after a missing one are
        // not read, while those before it have been compared.
        if (!std::ifstream(strPath))
            GTEST_SKIP() << strPath << " is not installed";
        const std::string strOutput =
            CommandOutput("/usr/bin/python3 '" + strScript + "' '" + strPath + "'");
        std::istringstream in(strOutput);
        const std::vector<std::string> expected = SortedLines(in);
        // A script that failed prints few or no facts. The output is added to the message because
        // it is the one trace of what went wrong.
        ASSERT_GT(expected.size(), 100u) << strOutput;
        Load(ReadFileBytes(strPath));
        const std::vector<std::string> viewer = ViewerFacts();
        EXPECT_EQ(viewer, expected);
        if (std::system("x86_64-w64-mingw32-objdump --version >/dev/null 2>&1") != 0)
            continue; // objdump's opinion is a second one: pefile's stands without it
        std::istringstream objdump(
            CommandOutput("x86_64-w64-mingw32-objdump -p '" + strPath + "' 2>/dev/null"));
        const std::vector<std::string> objdumpFacts = ObjdumpFacts(objdump);
        EXPECT_GT(objdumpFacts.size(), 100u);
        EXPECT_EQ(FactsStartingWith(viewer, {"import ", "reloc ", "runtime "}), objdumpFacts);
    }
}
#endif
} // namespace
