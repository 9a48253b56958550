#pragma once
// Shared by the import, export and relocation view tests: a field list over a
// built or fixture image, its cells as rows of text, and what a row should
// hold computed from the fixtures' facts rather than through the parser.

#include "FileBytes.h"
#include "Fixtures.h"
#include "PeBuilder.h"
#include "cmn/oxl_Log.h"
#include "views/PeListCtrl.h"

#include <gtest/gtest.h>

#include "TestPlatform.h"
#include <cstdio>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using TextRow = std::vector<std::string>;
using TextTable = std::vector<TextRow>;

class CDirectoryViewTest : public testing::Test {
protected:
    void SetUp() override {
        // Timestamps are local time; ctest sets this zone, a direct run may not.
        // On Windows the system's zone counts, which Wine takes from ctest's TZ.
        UseTestTimeZone("Asia/Shanghai");
        SetLogSink([this](const std::string& strLine) { m_logLines.push_back(strLine); });
    }
    void TearDown() override { SetLogSink(nullptr); }

    void Load(ByteVector bytes) {
        m_file = std::move(bytes);
        ASSERT_EQ(m_document.Image().LoadFileBytes(m_file.data(), m_file.size()), 0);
    }
    void Load(const CPeBuilder& builder) { Load(builder.Build()); }
    void LoadFixture(const std::string& strName) {
        Load(ReadFileBytes(FixturePath(strName.c_str())));
    }

    TextRow Row(int nRow) const {
        TextRow row;
        for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn)
            row.push_back(m_list.CellText(nRow, nColumn));
        return row;
    }
    TextTable Table() const {
        TextTable table;
        for (int nRow = 0; nRow < m_list.RowCount(); ++nRow)
            table.push_back(Row(nRow));
        return table;
    }
    std::vector<std::string> Column(int nColumn) const {
        std::vector<std::string> texts;
        for (int nRow = 0; nRow < m_list.RowCount(); ++nRow)
            texts.push_back(m_list.CellText(nRow, nColumn));
        return texts;
    }
    std::vector<std::string> ColumnTitles() const {
        std::vector<std::string> titles;
        for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn)
            titles.push_back(m_list.ColumnTitle(nColumn));
        return titles;
    }

    CPeDocument m_document;
    CPeListCtrl m_list{m_document};
    ByteVector m_file;
    std::vector<std::string> m_logLines;
};

// printf-style text, for expectations built in loops over fixture facts.
template <typename... Args> std::string Printed(const char* pszFormat, Args... args) {
    char szText[256];
    std::snprintf(szText, sizeof szText, pszFormat, args...);
    return szText;
}

inline std::string Hex8(std::uint32_t dwValue) {
    return Printed("0x%08X", dwValue);
}

// The file offset of an RVA by the fixture's recorded section table; the RVA
// itself where no section's virtual range holds it.
inline std::uint32_t FixtureFileOffset(const CFixtureFacts& facts, std::uint32_t dwRva) {
    for (const CFixtureSection& section : facts.m_sections) {
        if (section.m_dwSizeOfRawData != 0 && dwRva >= section.m_dwVirtualAddress &&
            dwRva - section.m_dwVirtualAddress < section.m_dwVirtualSize)
            return section.m_dwPointerToRawData + (dwRva - section.m_dwVirtualAddress);
    }
    return dwRva;
}

// The file offset of an RVA inside section nSection of a built image.
inline std::uint32_t BuiltFileOffset(CPeBuilder& builder, std::size_t nSection,
                                     std::uint32_t dwRva) {
    CPeLayout layout = builder.Layout();
    return layout.m_rawDataOffsets.at(nSection) +
           (dwRva - builder.Section(nSection).m_dwVirtualAddress);
}
