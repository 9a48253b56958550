// The committed fixture binaries must still be the ones their recorded facts
// describe: a rebuild that changes them without updating the facts fails here.
// Only raw bytes of the headers are read, not the image parser.

#include "FileBytes.h"
#include "Fixtures.h"
#include "PeLayout.h"

#include <gtest/gtest.h>

using namespace pe_layout;

// GoogleTest calls PrintTo to show a parameter, so a failure names the fixture file instead of
// dumping the struct.
void PrintTo(const CFixtureFacts& facts, std::ostream* pStream) {
    *pStream << facts.m_strFile;
}

class FixtureFilesTest : public ::testing::TestWithParam<CFixtureFacts> {};

// Walks from the DOS header through the NT headers to the section table. Plain fields use EXPECT,
// so one run shows all that differ; ASSERT stands where later reads depend on the value.
TEST_P(FixtureFilesTest, HeadersAndSectionTableMatchTheFacts) {
    const CFixtureFacts& facts = GetParam();
    const ByteVector bytes = ReadFileBytes(FixturePath(facts.m_strFile.c_str()));
    // The offsets used below belong to a file of the recorded length, so a different size ends the
    // test before they are read.
    ASSERT_EQ(bytes.size(), facts.m_cbFile);

    EXPECT_EQ(GetU16(bytes, 0), kDosMagic);
    const std::uint32_t dwNt = GetU32(bytes, kLfanewOffset);
    // Every later position is counted from dwNt, so a wrong value here would make the remaining
    // comparisons meaningless.
    ASSERT_EQ(dwNt, facts.m_dwLfanew);
    EXPECT_EQ(GetU32(bytes, dwNt), kNtSignature);
    const std::uint32_t dwFile = dwNt + kFileHeaderOffset;
    EXPECT_EQ(GetU16(bytes, dwFile + file_header::kMachine), facts.m_wMachine);
    // The section loop below runs over the recorded sections, so a surplus section in the file is
    // noticed by this count alone.
    EXPECT_EQ(GetU16(bytes, dwFile + file_header::kNumberOfSections), facts.m_sections.size());
    EXPECT_EQ(GetU32(bytes, dwFile + file_header::kTimeDateStamp), facts.m_dwTimeDateStamp);
    EXPECT_EQ(GetU16(bytes, dwFile + file_header::kCharacteristics), facts.m_wCharacteristics);

    const std::uint32_t dwOpt = dwNt + kOptionalHeaderOffset;
    // The magic is compared with a constant and not with a recorded fact: every fixture has to be
    // a PE32 image.
    EXPECT_EQ(GetU16(bytes, dwOpt + optional_header::kMagic), kMagicPe32);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kAddressOfEntryPoint), facts.m_dwEntryPoint);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kImageBase), facts.m_dwImageBase);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kSectionAlignment),
              facts.m_dwSectionAlignment);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kFileAlignment), facts.m_dwFileAlignment);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kSizeOfImage), facts.m_dwSizeOfImage);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kSizeOfHeaders), facts.m_dwSizeOfHeaders);
    EXPECT_EQ(GetU32(bytes, dwOpt + optional_header::kCheckSum), facts.m_dwCheckSum);
    EXPECT_EQ(GetU16(bytes, dwOpt + optional_header::kSubsystem), facts.m_wSubsystem);
    EXPECT_EQ(GetU16(bytes, dwOpt + optional_header::kDllCharacteristics),
              facts.m_wDllCharacteristics);

    const std::pair<int, CFixtureDirectory> directories[] = {
        {kExportDirectory, facts.m_exportDirectory},
        {kImportDirectory, facts.m_importDirectory},
        {kBaseRelocationDirectory, facts.m_relocationDirectory}};
    for (const auto& [nIndex, directory] : directories) {
        // A data directory entry takes 8 bytes, the RVA first and the size 4 bytes later, so the
        // entry with index 1 starts 8 bytes into the table.
        const std::uint32_t dwEntry =
            dwOpt + optional_header::kDataDirectory + 8 * static_cast<std::uint32_t>(nIndex);
        EXPECT_EQ(GetU32(bytes, dwEntry), directory.m_dwVirtualAddress) << "directory " << nIndex;
        EXPECT_EQ(GetU32(bytes, dwEntry + 4), directory.m_dwSize) << "directory " << nIndex;
    }

    for (std::size_t i = 0; i < facts.m_sections.size(); ++i) {
        const CFixtureSection& section = facts.m_sections[i];
        const std::uint64_t qwHeader = dwNt + kSectionTableOffset + kSectionHeaderSize * i;
        // The name field is 8 bytes, padded with zeros, and has no terminator when all 8 are used.
        // So exactly 8 bytes are copied and then cut at the first zero: ".text" plus three zeros
        // becomes 5 characters.
        std::string strName(reinterpret_cast<const char*>(bytes.data()) + qwHeader, 8);
        strName.resize(strName.find('\0') == std::string::npos ? 8 : strName.find('\0'));
        EXPECT_EQ(strName, section.m_strName);
        EXPECT_EQ(GetU32(bytes, qwHeader + section_header::kVirtualSize), section.m_dwVirtualSize)
            << section.m_strName;
        EXPECT_EQ(GetU32(bytes, qwHeader + section_header::kVirtualAddress),
                  section.m_dwVirtualAddress)
            << section.m_strName;
        EXPECT_EQ(GetU32(bytes, qwHeader + section_header::kSizeOfRawData),
                  section.m_dwSizeOfRawData)
            << section.m_strName;
        EXPECT_EQ(GetU32(bytes, qwHeader + section_header::kPointerToRawData),
                  section.m_dwPointerToRawData)
            << section.m_strName;
        EXPECT_EQ(GetU32(bytes, qwHeader + section_header::kCharacteristics),
                  section.m_dwCharacteristics)
            << section.m_strName;
    }
}

INSTANTIATE_TEST_SUITE_P(All, FixtureFilesTest, ::testing::ValuesIn(AllFixtureFacts()),
                         [](const ::testing::TestParamInfo<CFixtureFacts>& paramInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "hello.exe" becomes "hello_exe". The file name must
                             // contain exactly one dot, since just the first is replaced.
                             std::string strName = paramInfo.param.m_strFile;
                             strName[strName.find('.')] = '_';
                             return strName;
                         });

// Both files are compared whole, so a rebuilt exports.dll also needs its copy renewed.
TEST(FixtureFilesTest, SampleShownByTheRunScriptIsTheExportsDll) {
    EXPECT_EQ(ReadFileBytes(FixturePath("../../res/sample/sample.dll")),
              ReadFileBytes(FixturePath("exports.dll")))
        << "tests/fixtures/build.sh copies exports.dll to res/sample/sample.dll";
}
