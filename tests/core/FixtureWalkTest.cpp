// The real toolchain's images walk out as its own dump tool describes them
// (tests/fixtures/objdump holds what that tool printed).

#include "image/PeImage.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct ExpectedImport {
    std::string strDll;
    std::vector<std::string> functions; // "#N" for an import by ordinal N
};

// nEntries follows from the block's size, (SizeOfBlock - 8) / 2, so 12 entries mean a block of 32
// bytes.
struct ExpectedBlock {
    std::uint32_t dwVirtualAddress;
    std::int32_t nEntries;
};

// The lists are compared index by index and so stand in the file's order. Empty blocks also mean
// that the image must report no relocation directory.
struct ExpectedImage {
    const char* pszFile;
    std::vector<std::string> sections;
    std::vector<ExpectedImport> imports;
    std::vector<ExpectedBlock> blocks;
};

// Text that is unreadable or does not end within 512 bytes becomes "<bad>", which no expected name
// equals, so the comparison fails with a readable message.
std::string Text(const CPeImage& image, std::uint32_t pos) {
    auto text = image.Reader().Text(pos, 512);
    return text && !text->bCut ? std::string(text->strText) : "<bad>";
}

// Turns a thunk array into the notation of ExpectedImport. An import by ordinal 8 gives "#8"; a
// named one points to a two-byte hint with the name behind it, hence the + 2.
std::vector<std::string> ThunkNames(const CPeImage& image, ImagePos array) {
    std::vector<std::uint64_t> thunks;
    image.GetThunkValues(array, thunks);
    std::vector<std::string> names;
    // The thunk's size decides which bit marks an ordinal: the top one of 32 bits or of 64.
    const std::uint32_t cbThunk = GetThunkSize(image.Reader());
    for (std::uint64_t thunk : thunks)
        names.push_back(IsOrdinalThunk(thunk, cbThunk)
                            ? "#" + std::to_string(GetThunkOrdinal(thunk))
                            : Text(image, GetThunkNameRva(thunk, cbThunk) + 2));
    return names;
}

const ExpectedImage kImages[] = {
    {"hello.exe",
     {".text", ".rdata", ".idata", ".reloc"},
     {{"KERNEL32.dll", {"ExitProcess", "GetStdHandle", "GetTickCount", "WriteFile"}},
      {"msvcrt.dll", {"printf", "strlen"}}},
     {{0x1000, 12}, {0x2000, 2}}},
    {"exports.dll",
     {".text", ".rdata", ".bss", ".edata", ".idata", ".reloc"},
     {{"KERNEL32.dll", {"GetTickCount"}}},
     {{0x1000, 6}, {0x2000, 2}}},
    {"ordinal.exe",
     {".text", ".idata", ".reloc"},
     {{"exports.dll", {"Add", "#8", "#7"}}, {"KERNEL32.dll", {"ExitProcess"}}},
     {{0x1000, 4}}},
    {"norelocs.exe",
     {".text", ".rdata", ".idata"},
     {{"KERNEL32.dll", {"ExitProcess", "GetLastError", "GetStdHandle", "WriteFile"}}},
     {}},
};
} // namespace

TEST(FixtureWalk, SectionsImportsAndRelocationsAsTheToolchainMadeThem) {
    for (const ExpectedImage& expected : kImages) {
        SCOPED_TRACE(expected.pszFile);
        CPeImage image;
        ASSERT_EQ(image.LoadFile(FixturePath(expected.pszFile).c_str()), 0);

        std::vector<std::string> sections;
        image.GetSectionNames(sections);
        EXPECT_EQ(sections, expected.sections);

        ImportDescriptorList descriptors;
        // The count must match before the loop uses the same index for the descriptors and the
        // expected imports.
        ASSERT_EQ(image.GetImportDescriptors(descriptors),
                  static_cast<std::int32_t>(expected.imports.size()));
        for (std::size_t i = 0; i < descriptors.size(); ++i) {
            EXPECT_EQ(Text(image, *image.GetImportDllName(descriptors[i])),
                      expected.imports[i].strDll);
            // In a file the two arrays name the same functions.
            EXPECT_EQ(ThunkNames(image, image.GetOriginalFirstThunkArray(descriptors[i])),
                      expected.imports[i].functions);
            EXPECT_EQ(ThunkNames(image, image.GetFirstThunkArray(descriptors[i])),
                      expected.imports[i].functions);
        }

        RelocationBlockList blocks;
        ASSERT_EQ(image.GetRelocationBlocks(blocks),
                  static_cast<std::int32_t>(expected.blocks.size()));
        EXPECT_EQ(image.HasRelocationDirectory(), !expected.blocks.empty());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // A block begins with the address of its page, so the number read at its position is
            // the VirtualAddress.
            EXPECT_EQ(image.Reader().U32(blocks[i]), expected.blocks[i].dwVirtualAddress);
            EXPECT_EQ(image.GetRelocationEntryCount(blocks[i]), expected.blocks[i].nEntries);
        }
    }
}

// Eight function slots but five names: slots 5, 6 and 7 have none, and slot 5 is an unused one
// with RVA 0. Names and ordinals run in parallel, and each ordinal is an index into the functions:
// "ForwardedTick" is third, its ordinal 4 leads to 0x4085, the forwarder checked at the end.
TEST(FixtureWalk, ExportsWithNamedAndOrdinalOnlyFunctions) {
    CPeImage image;
    ASSERT_EQ(image.LoadFile(FixturePath("exports.dll").c_str()), 0);
    ASSERT_TRUE(image.HasExportDirectory());
    EXPECT_EQ(Text(image, *image.GetExportDllName()), "exports.dll");

    std::vector<std::uint32_t> functions, names;
    std::vector<std::uint16_t> ordinals;
    EXPECT_EQ(image.GetExportFunctionRvas(functions), 8);
    EXPECT_EQ(functions, (std::vector<std::uint32_t>{0x1020, 0x1030, 0x1040, 0x1060, 0x4085, 0,
                                                     0x1070, 0x1080}));
    // Fatal, because the names and ordinals read here are what the texts below are built from.
    ASSERT_EQ(image.GetExportNameRvas(names), 5);
    ASSERT_EQ(image.GetExportNameOrdinals(ordinals), 5);
    std::vector<std::string> nameTexts;
    for (std::uint32_t name : names)
        nameTexts.push_back(Text(image, name));
    EXPECT_EQ(nameTexts, (std::vector<std::string>{"Add", "ApplyOperation", "ForwardedTick",
                                                   "GetGreeting", "Multiply"}));
    EXPECT_EQ(ordinals, (std::vector<std::uint16_t>{0, 2, 4, 3, 1}));
    // The forwarder's RVA names its target inside the export directory.
    EXPECT_EQ(Text(image, functions[4]), "KERNEL32.GetTickCount");
}
