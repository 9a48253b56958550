/*
 * Checks what CPeImage makes of PE files, given by path to LoadFile or as bytes to LoadFileBytes.
 * Both return 0 for a loaded image and -2 for a refused one, and a refused load must leave the
 * object empty, even if it held an image before. Several tests build a file in memory with
 * CPeBuilder, load it and read the laid-out image by RVA through Reader(); one compares the two
 * load paths on fixture binaries. The last two look at the buffer itself: its write protection and
 * its cost in resident memory.
 */
#include "image/PeImage.h"

#include "Fixtures.h"
#include "MappedImages.h"
#include "PeBuilder.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// The section's 0xCC bytes stand at the end of the built file, so a caller can cut into the raw
// data by dropping bytes from the end.
ByteVector OneSectionImage() {
    CPeBuilder builder;
    CSectionSpec text;
    text.m_strName = ".text";
    text.m_dwVirtualAddress = 0x1000;
    text.m_data = ByteVector(0x30, 0xCC);
    builder.AddSection(text);
    return builder.Build();
}

// A file that cannot be opened gives an empty vector, not an error, so callers check for
// emptiness.
ByteVector ReadFileBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Linux reports resident memory in a line such as "VmRSS:   1234 kB". Skipping the label's six
// characters leaves text from which stol takes the number, passing over the blanks and stopping at
// the unit. The result is -1 if the file or the line is absent.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::stol(strLine.substr(6));
    return -1;
}

void ExpectEmpty(const CPeImage& image) {
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetBase(), nullptr);
    EXPECT_EQ(image.GetMode(), ImageMode::None);
    EXPECT_EQ(image.GetSize(), 0u);
}
} // namespace

TEST(ImageLoad, NullPathIsMinusOneAndUnopenablePathsAreMinusTwo) {
    CTempDir dir;
    std::string strText = dir.WriteFile("notes.txt", ByteVector{'h', 'e', 'l', 'l', 'o', '\n'});
    CPeImage image;
    EXPECT_EQ(image.LoadFile(nullptr), -1);
    // An empty path, a missing file, a directory and a six-byte text file share one code: the
    // caller cannot tell a file that will not open from one that is no image.
    for (const std::string& strPath :
         {std::string(), dir.FilePath("missing.dll"), dir.Path(), strText}) {
        SCOPED_TRACE(strPath);
        EXPECT_EQ(image.LoadFile(strPath.c_str()), -2);
        ExpectEmpty(image);
    }
}

// The system maps what it can make an image of and leaves the rest of its
// checks to the platform; so does the loader.
TEST(ImageLoad, LoadsWhatTheSystemMapsAndRefusesTheRest) {
    using namespace mapped_images;
    // One expected code serves both entry points, since bytes and file must be judged alike.
    struct Case {
        const char* pszWhat;
        ByteVector bytes;
        std::int32_t nLoad;
    };
    // The correct signature is 0x00004550, the bytes "PE" and two zeros; this one differs in its
    // first byte alone.
    CPeBuilder noPe;
    noPe.SetNtSignature(0x00004551);
    CPeBuilder lfanewNegative;
    lfanewNegative.SetLfanew(-8);
    CPeBuilder lfanewHuge;
    // Still positive as a signed 32-bit value, but adding 0x10 already gives 0x80000000, so header
    // offsets must not be computed in 32-bit signed arithmetic.
    lfanewHuge.SetLfanew(0x7FFFFFF0);
    CPeBuilder sizeOfImageZero;
    sizeOfImageZero.SetSizeOfImage(0);
    CPeBuilder tableOutsideFile;
    // At 40 bytes a header, 65535 sections claim a table of 2,621,400 bytes, far more than the
    // file holds.
    tableOutsideFile.SetNumberOfSections(65535);
    ByteVector good = OneSectionImage();
    ByteVector truncated(good.begin(), good.end() - 0x10);
    ByteVector lfanewAtEnd = good;
    // With the file cut to 0x200 bytes, a header at 0x1FD has room for three of the four signature
    // bytes.
    lfanewAtEnd.resize(0x200);
    lfanewAtEnd[0x3C] = 0xFD; // e_lfanew 0x1FD: the last 3 bytes of the file
    lfanewAtEnd[0x3D] = 0x01;

    // Neighbouring cases mark the borders: a file cut at 0xC0 is refused while one cut at 0x100
    // loads, because SizeOfImage itself must be in the file. A DOS header takes 64 bytes, so 63
    // are too few.
    const Case cases[] = {
        {"MZ without PE", noPe.Build(), -2},
        {"ZM instead of MZ", CPeBuilder().SetDosMagic(0x4D5A).Build(), -2},
        {"e_lfanew negative", lfanewNegative.Build(), -2},
        {"e_lfanew huge", lfanewHuge.Build(), -2},
        {"e_lfanew at the last 3 bytes", lfanewAtEnd, -2},
        {"SizeOfImage 0", sizeOfImageZero.Build(), -2},
        {"file ends before SizeOfImage", HeadersCutAt(0xC0).Build(), -2},
        {"section data past the end (truncated)", truncated, -2},
        {"SizeOfRawData past the end, copied bytes too",
         RawDataPastTheFile(RawDataClaim::SecondPastTheFile).Build(), -2},
        {"too short for a DOS header", ByteVector{'M', 'Z'}, -2},
        {"one byte short of a DOS header", CPeBuilder().Truncate(63).Build(), -2},
        // Headers past the file's end read as zeros.
        {"section table past the file", tableOutsideFile.Build(), 0},
        {"headers cut after SizeOfImage", HeadersCutAt(0x100).Build(), 0},
        {"SizeOfOptionalHeader 0", SectionTableAfterOptionalHeader(0).Build(), 0},
        {"SizeOfOptionalHeader 600", SectionTableAfterOptionalHeader(600).Build(), 0},
        {"SizeOfOptionalHeader 620", SectionTableAfterOptionalHeader(620).Build(), 0},
        {"97 bytes, SizeOfImage 46", TinyImage(46).Build(), 0},
        {"97 bytes, SizeOfImage 64", TinyImage(64).Build(), 0},
        {"97 bytes, SizeOfImage 89", TinyImage(89).Build(), 0},
        {"SizeOfImage below the headers", CPeBuilder().SetSizeOfImage(0x100).Build(), 0},
        {"flat: alignment 0x200", AlignedImage(0x200, 0x200).Build(), 0},
        {"alignment 0x200 over file alignment 0x100", AlignedImage(0x200, 0x100).Build(), 0},
        // Only the bytes copied must be in the file.
        {"SizeOfRawData past the end, extent in the file",
         RawDataPastTheFile(RawDataClaim::FirstCutByItsExtent).Build(), 0},
        {"SizeOfRawData past the end, image ends in the file",
         RawDataPastTheFile(RawDataClaim::SecondCutByTheImage).Build(), 0},
        {"SizeOfRawData past the end, section past the image",
         RawDataPastTheFile(RawDataClaim::SecondBeyondTheImage).Build(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CPeImage image;
        EXPECT_EQ(image.LoadFileBytes(c.bytes.data(), c.bytes.size()), c.nLoad);
        EXPECT_EQ(image.IsLoaded(), c.nLoad == 0);
        CTempFile file(c.bytes, ".exe");
        // The same object is loaded again without a Release(), so this call also has to replace
        // what LoadFileBytes left.
        EXPECT_EQ(image.LoadFile(file.Path().c_str()), c.nLoad);
        if (c.nLoad != 0)
            ExpectEmpty(image);
        else
            EXPECT_TRUE(IsValidPe(image.Reader()));
    }
}

TEST(ImageLoad, LaysSectionsOutAtTheirRvasWithZerosBetween) {
    CPeBuilder builder;
    CSectionSpec text;
    text.m_strName = ".text";
    text.m_dwVirtualAddress = 0x1000;
    text.m_data = {0x55, 0x8B, 0xEC, 0xC3};
    builder.AddSection(text);
    CSectionSpec data;
    data.m_strName = ".data";
    data.m_dwVirtualAddress = 0x3000;
    data.m_dwVirtualSize = 0x2000; // more in memory than in the file
    data.m_data = ByteVector(0x200, 0xAB);
    builder.AddSection(data);
    ByteVector bytes = builder.Build();
    CTempFile file(bytes, ".exe");

    CPeImage image;
    ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0);
    EXPECT_EQ(image.GetMode(), ImageMode::FileMapping);
    EXPECT_EQ(image.GetSize(), builder.Layout().m_dwSizeOfImage);
    const CImageReader& reader = image.Reader();
    EXPECT_EQ(reader.U16(0), 0x5A4D);
    // The four code bytes 55 8B EC C3 read as one little-endian value.
    EXPECT_EQ(reader.U32(0x1000), 0xC3EC8B55u);
    EXPECT_EQ(reader.U8(0x1004), 0u); // the rest of the first section's page
    EXPECT_EQ(reader.U8(0x2000), 0u); // the gap between sections
    // The raw data cover 0x200 bytes from 0x3000, so 0x31FF holds the last of them.
    EXPECT_EQ(reader.U8(0x31FF), 0xABu);
    EXPECT_EQ(reader.U8(0x3200), 0u); // beyond the raw data: zeros
    // The size is the first offset outside the buffer. A read there gives no value, which keeps it
    // apart from a zero that was really read.
    EXPECT_FALSE(reader.U8(image.GetSize()).has_value());
}

TEST(ImageLoad, FileAndBytesGiveTheSameImage) {
    for (const char* pszName : {"hello.exe", "exports.dll", "ordinal.exe", "norelocs.exe"}) {
        SCOPED_TRACE(pszName);
        std::string strPath = FixturePath(pszName);
        ByteVector bytes = ReadFileBytes(strPath);
        ASSERT_FALSE(bytes.empty());
        CPeImage fromFile;
        CPeImage fromBytes;
        ASSERT_EQ(fromFile.LoadFile(strPath.c_str()), 0);
        ASSERT_EQ(fromBytes.LoadFileBytes(bytes.data(), bytes.size()), 0);
        // The sizes must agree before the comparison, which reads that many bytes from both
        // buffers.
        ASSERT_EQ(fromFile.GetSize(), fromBytes.GetSize());
        EXPECT_EQ(0, std::memcmp(fromFile.GetBase(), fromBytes.GetBase(), fromFile.GetSize()));
    }
}

TEST(ImageLoad, AFailedLoadAfterAGoodOneLeavesNothing) {
    ByteVector good = OneSectionImage();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(good.data(), good.size()), 0);
    // Loading over a loaded image is allowed and needs no Release() in between.
    ASSERT_EQ(image.LoadFileBytes(good.data(), good.size()), 0); // the same twice
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.LoadFile("/nonexistent/file.dll"), -2);
    ExpectEmpty(image);
    EXPECT_FALSE(image.GetFileHeader().has_value());
    // Releasing an object that is already empty must change nothing.
    image.Release();
    ExpectEmpty(image);
}

TEST(ImageLoad, BufferIsReadOnly) {
    ByteVector good = OneSectionImage();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(good.data(), good.size()), 0);
    // EXPECT_DEATH performs the write in a child process, so the fault on the protected page ends
    // that child and the test run goes on.
    EXPECT_DEATH(*const_cast<std::uint8_t*>(image.GetBase()) = 0, "");
}

TEST(ImageLoad, HugeSizeOfImageCostsOnlyTheBytesCopied) {
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    CPeBuilder builder;
    CSectionSpec data;
    data.m_strName = ".data";
    data.m_dwVirtualAddress = 0x1000;
    data.m_data = ByteVector(1 << 20, 0x5A);
    builder.AddSection(data);
    // This is 4 GiB less one page, the largest 32-bit size that is a whole number of 4 KiB pages.
    builder.SetSizeOfImage(0xFFFFF000);
    ByteVector bytes = builder.Build();

    // Measured once the file's bytes exist, so the 1 MiB vector does not count as growth.
    long nBefore = ResidentKiB();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(image.GetSize(), 0xFFFFF000u);
    EXPECT_EQ(image.Reader().U8(0xFFFFEFFF), 0u); // the last byte reads as zero
    long nAfter = ResidentKiB();
    // The limit is 16 MiB: ample for the 1 MiB of section data and the few pages touched, yet far
    // below the 4 GiB the image spans.
    EXPECT_LT(nAfter - nBefore, 16 * 1024)
        << "resident memory grew by " << (nAfter - nBefore) << " KiB";
}
