// lumvex-dump --all keeps to the output bound for every broken image and
// every file the fuzzers start from: text in proportion to the file, however
// many places of a directory name the same bytes.

#include "OutputBound.h"
#include "AddressSpace.h"
#include "BrokenImages.h"
#include "DirectoryImages.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "ResourceImages.h"

#include "document/PeDocument.h"
#include "dump/DumpAll.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {
// The bytes of --all as text for a file that loads.
std::uint64_t AllTextBytes(const ByteVector& bytes) {
    const CLogCapture log; // cut lists log their cuts
    CPeDocument document;
    EXPECT_EQ(document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    CCountingBuffer counter;
    std::ostream out(&counter);
    WriteAllText(out, document, tree);
    return counter.Written();
}

class BrokenImageOutput : public testing::TestWithParam<CBrokenImage> {};

TEST_P(BrokenImageOutput, AllTextStaysWithinTheBound) {
    const ByteVector& bytes = GetParam().Bytes();
    if (!FitsAddressSpace(bytes)) {
        // A 32-bit program refuses images of 2 GiB, as its system would.
        CPeImage image;
        EXPECT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), -2);
        return;
    }
    EXPECT_LE(AllTextBytes(bytes), OutputBound(bytes.size()));
}

// A refused file writes nothing. Listing builds no image.
std::vector<CBrokenImage> ImagesThatLoad() {
    std::vector<CBrokenImage> images;
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_nLoad == 0)
            images.push_back(image);
    return images;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageOutput, testing::ValuesIn(ImagesThatLoad()),
                         [](const testing::TestParamInfo<CBrokenImage>& paramInfo) {
                             return paramInfo.param.m_strName;
                         });

// The fixtures and the built samples the fuzzers start from besides the table.
TEST(SeedOutput, AllTextOfEveryFixtureAndSampleStaysWithinTheBound) {
    std::vector<std::pair<std::string, ByteVector>> files;
    for (const CFixtureFacts& facts : AllFixtureFacts())
        files.emplace_back(facts.m_strFile, ReadFileBytes(FixturePath(facts.m_strFile.c_str())));
    for (const char* pszFile : {"startup.exe", "resources.exe"})
        files.emplace_back(pszFile, ReadFileBytes(FixturePath(pszFile)));
    files.emplace_back("startup sample", BuildDirectoryImage(DefaultDirectorySample()).Build());
    files.emplace_back("signed resource sample", BuildSignedResourceSample());
    for (const auto& [strName, bytes] : files) {
        SCOPED_TRACE(strName);
        EXPECT_LE(AllTextBytes(bytes), OutputBound(bytes.size()));
    }
}
} // namespace
