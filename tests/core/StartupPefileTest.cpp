// startup.exe's TLS, delay import and debug directories as the viewer shows
// them, against what python3-pefile read from the same file: the listing
// tests/fixtures/pefile/startup.exe.txt, written by build.sh, is read here
// line by line, so a rebuilt fixture is checked against its own listing.

#include "DirectoryViewTesting.h"

#include "views/DetailSelector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {
// "NAME VALUE" lines of one block of the listing: the block's heading line
// starts with pszHeading, its lines are the indented ones behind it.
std::map<std::string, std::string> ListingBlock(const char* pszHeading) {
    std::ifstream in(FixturePath("pefile/startup.exe.txt"));
    std::map<std::string, std::string> fields;
    bool bInBlock = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (!strLine.starts_with("  ")) {
            bInBlock = strLine.starts_with(pszHeading);
            continue;
        }
        if (!bInBlock)
            continue;
        const std::size_t nSpace = strLine.find(' ', 2);
        if (nSpace != std::string::npos)
            fields[strLine.substr(2, nSpace - 2)] = strLine.substr(nSpace + 1);
    }
    return fields;
}

// The lines of a block that start with pszPrefix, the prefix taken off.
std::vector<std::string> ListingLines(const char* pszHeading, const char* pszPrefix) {
    std::ifstream in(FixturePath("pefile/startup.exe.txt"));
    std::vector<std::string> lines;
    bool bInBlock = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (!strLine.starts_with("  "))
            bInBlock = strLine.starts_with(pszHeading);
        else if (bInBlock && strLine.starts_with(std::string("  ") + pszPrefix))
            lines.push_back(strLine.substr(2 + std::strlen(pszPrefix)));
    }
    return lines;
}

class StartupPefile : public CDirectoryViewTest {
protected:
    void SetUp() override {
        CDirectoryViewTest::SetUp();
        LoadFixture("startup.exe");
    }
    // The value column by definition text.
    std::map<std::string, std::string> Values() const {
        std::map<std::string, std::string> values;
        for (const TextRow& row : Table())
            values[row[2].substr(row[2].find_last_of(' ') + 1)] = row[3];
        return values;
    }
};

TEST_F(StartupPefile, TlsDirectoryAndCallbacks) {
    auto fields = ListingBlock("TLS at");
    fields.erase("callback"); // the callback lines below
    ASSERT_EQ(fields.size(), 6u);
    ASSERT_EQ(m_list.ShowView(NodeKind::TlsDirectory, 0), 6);
    const auto values = Values();
    for (const auto& [strName, strValue] : fields)
        EXPECT_EQ(values.at(strName), strValue) << strName;

    // "callback at RVA 0x00002000: 0x00401000"
    const std::vector<std::string> callbacks = ListingLines("TLS at", "callback at RVA ");
    ASSERT_EQ(m_list.ShowDetailList(NodeKind::TlsDirectory, 0, 0),
              static_cast<int>(callbacks.size()));
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        const TextRow row = Row(static_cast<int>(i));
        EXPECT_EQ(row[1] + ": " + row[2], callbacks[i]);
    }
}

TEST_F(StartupPefile, DelayImportDescriptorAndItsAddressTable) {
    // pefile's names for the eight fields.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"grAttrs", "Attributes"},
        {"szName", "DllNameRVA"},
        {"phmod", "ModuleHandleRVA"},
        {"pIAT", "ImportAddressTableRVA"},
        {"pINT", "ImportNameTableRVA"},
        {"pBoundIAT", "BoundImportAddressTableRVA"},
        {"pUnloadIAT", "UnloadInformationTableRVA"},
        {"dwTimeStamp", "TimeDateStamp"}};
    const auto fields = ListingBlock("delay import exports.dll");
    ASSERT_EQ(m_list.ShowView(NodeKind::DelayImportDescriptor, 0), 8);
    const auto values = Values();
    for (const auto& [pszPefile, pszOurs] : names)
        EXPECT_EQ(values.at(pszOurs), fields.at(pszPefile)) << pszOurs;

    // "IAT entry 0x00007084: Add hint 1"
    const std::vector<std::string> entries = ListingLines("delay import", "IAT entry ");
    ASSERT_EQ(m_list.ShowDetailList(NodeKind::DelayImportDescriptor, 0,
                                    static_cast<int>(ThunkSelector::FirstThunk)),
              static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TextRow row = Row(static_cast<int>(i));
        EXPECT_EQ(row[1] + ": " + row[4] + " hint " +
                      std::to_string(std::stoi(row[3], nullptr, 16)),
                  entries[i]);
    }
}

TEST_F(StartupPefile, DebugEntryAndItsCodeViewRecord) {
    const auto fields = ListingBlock("debug entry");
    ASSERT_EQ(m_list.ShowView(NodeKind::DebugDirectory, 0), 12);
    const auto values = Values();
    for (const char* pszName : {"Characteristics", "TimeDateStamp", "Type", "SizeOfData",
                                "AddressOfRawData", "PointerToRawData"})
        EXPECT_EQ(values.at(pszName), fields.at(pszName)) << pszName;
    // The two WORDs are shown with four digits, pefile's listing with eight.
    for (const char* pszName : {"MajorVersion", "MinorVersion"})
        EXPECT_EQ(std::stoul(values.at(pszName), nullptr, 16),
                  std::stoul(fields.at(pszName), nullptr, 16))
            << pszName;
    EXPECT_EQ(fields.at("CvSignature"), "b'RSDS'");
    EXPECT_EQ(Row(8)[4], "CodeView签名  (RSDS)");
    EXPECT_EQ(Row(9)[4], "PDB文件的GUID  (" + fields.at("GUID") + ")");
    EXPECT_EQ(std::stoul(values.at("Age"), nullptr, 16), std::stoul(fields.at("Age")));
    EXPECT_EQ(values.at("PdbFileName[]"), fields.at("PdbFileName"));
}
} // namespace
