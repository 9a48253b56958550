/*
 * Checks how CPeImage walks the import, export and relocation directories, on images put together
 * in memory. A test describes the directory to a CPeBuilder, loads the built bytes and compares
 * the walk's lists with the layout the builder reported, so the expected addresses don't come from
 * the parser. The walks return a count, or a negative code where there is nothing to read, and
 * fill a list passed in by the caller. For each directory there are tests on sound input and tests
 * with forged counts, sizes or missing terminators, where the walk must end at the buffer or at
 * one of the walk_limits.
 */
#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include "PeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The built bytes are gone when this returns, so the tests rely on the image being readable
// without them. A failed ASSERT_EQ leaves only this helper and not the test.
void Load(CPeImage& image, const CPeBuilder& builder) {
    ByteVector bytes = builder.Build();
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
}

// Turns a name's position into text that can be compared directly. The two bracketed results keep
// a missing position apart from a name that can't be read or has no end within 256 characters.
std::string NameAt(const CPeImage& image, ImagePos pos) {
    if (!pos)
        return "<none>";
    auto text = image.Reader().Text(*pos, 256);
    return text && !text->bCut ? std::string(text->strText) : "<unterminated>";
}

// The second DLL mixes an import by ordinal with one by name, so a single thunk array covers both
// kinds of entry.
std::vector<CImportDll> TwoDlls() {
    return {{"KERNEL32.dll", {CImportFunction::ByName("ExitProcess", 0x11)}},
            {"WS2_32.dll", {CImportFunction::ByOrdinal(0x10), CImportFunction::ByName("send")}}};
}
} // namespace

// --- imports -------------------------------------------------------------------

TEST(ImportWalk, ListsDescriptorsAndDllNamesInOrder) {
    CPeBuilder builder;
    CImportLayout layout = builder.AddImportSection(0x2000, TwoDlls());
    CPeImage image;
    Load(image, builder);

    ImportDescriptorList descriptors;
    ImportDllNameList names;
    EXPECT_EQ(image.GetImportDescriptors(descriptors), 2);
    EXPECT_EQ(image.GetImportDllNames(names), 2);
    EXPECT_EQ(descriptors[0], layout.m_dlls[0].m_dwDescriptorRva);
    EXPECT_EQ(descriptors[1], layout.m_dlls[1].m_dwDescriptorRva);
    EXPECT_EQ(NameAt(image, names[0]), "KERNEL32.dll");
    EXPECT_EQ(NameAt(image, names[1]), "WS2_32.dll");
    // The lookup by index must agree with the list and end where it ends: with two descriptors,
    // index 2 is the terminator and gives nothing.
    EXPECT_EQ(image.GetImportDescriptor(1), descriptors[1]);
    EXPECT_FALSE(image.GetImportDescriptor(2));
    EXPECT_FALSE(image.GetImportDescriptor(-1));

    std::vector<std::uint64_t> thunks;
    ImagePos firstThunk = image.GetFirstThunkArray(descriptors[1]);
    ASSERT_EQ(firstThunk, layout.m_dlls[1].m_dwFirstThunkRva);
    ASSERT_EQ(image.GetThunkValues(firstThunk, thunks), 2);
    EXPECT_TRUE(IsOrdinalThunk(thunks[0]));
    EXPECT_EQ(GetThunkOrdinal(thunks[0]), 0x10u);
    EXPECT_FALSE(IsOrdinalThunk(thunks[1]));
    // A thunk without the ordinal bit is the RVA of its hint and name. Index 1 is the function's
    // place in the DLL, the ordinal import holding place 0.
    EXPECT_EQ(thunks[1], layout.m_dlls[1].m_hintNameRvas[1]);
    EXPECT_EQ(image.GetOriginalFirstThunkArray(descriptors[1]),
              layout.m_dlls[1].m_dwOriginalFirstThunkRva);
}

TEST(ImportWalk, ADescriptorWithNameZeroEndsTheList) {
    std::vector<CImportDll> dlls = TwoDlls();
    dlls.push_back({"HIDDEN.dll", {CImportFunction::ByName("f")}});
    CPeBuilder builder;
    CImportLayout layout = builder.AddImportSection(0x2000, dlls);
    // The third descriptor keeps its FirstThunk but loses its Name.
    std::uint32_t third = layout.m_dlls[2].m_dwDescriptorRva;
    // Name lies 12 bytes into a descriptor. The poke needs a file offset, so the RVA is made
    // relative to the section and added to its raw offset: a descriptor at 0x2028 has its Name
    // 0x34 bytes into the section.
    builder.PokeU32(builder.Layout().m_rawDataOffsets[0] + (third - 0x2000) + 12, 0);
    CPeImage image;
    Load(image, builder);
    ImportDescriptorList descriptors;
    // A zero Name alone ends the list, even though the descriptor's other fields are still filled
    // in.
    EXPECT_EQ(image.GetImportDescriptors(descriptors), 2);
    EXPECT_FALSE(image.GetImportDescriptor(2));
}

TEST(ImportWalk, MissingDirectoryOrThunkArrays) {
    CPeBuilder none;
    CPeImage image;
    Load(image, none);
    // The lists start with a stray value to show that a walk clears them even when it finds
    // nothing.
    ImportDescriptorList descriptors{7};
    ImportDllNameList names{7};
    EXPECT_EQ(image.GetImportDescriptors(descriptors), 0);
    EXPECT_TRUE(descriptors.empty());
    EXPECT_EQ(image.GetImportDllNames(names), 0);
    EXPECT_FALSE(image.GetImportDescriptor(0));

    CPeBuilder builder;
    std::vector<CImportDll> dlls = TwoDlls();
    // Each DLL lacks a different one of its two arrays, so each lookup is seen both with and
    // without a result.
    dlls[0].m_bFirstThunk = false;
    dlls[1].m_bOriginalFirstThunk = false;
    builder.AddImportSection(0x2000, dlls);
    Load(image, builder);
    // A descriptor that lacks one array is still listed; only the lookup of that array comes back
    // empty.
    ASSERT_EQ(image.GetImportDescriptors(descriptors), 2);
    EXPECT_FALSE(image.GetFirstThunkArray(descriptors[0]));
    EXPECT_TRUE(image.GetOriginalFirstThunkArray(descriptors[0]));
    EXPECT_TRUE(image.GetFirstThunkArray(descriptors[1]));
    EXPECT_FALSE(image.GetOriginalFirstThunkArray(descriptors[1]));

    // An image that was never loaded gives -1, while a loaded one without imports gives 0.
    CPeImage empty;
    EXPECT_EQ(empty.GetImportDescriptors(descriptors), -1);
    EXPECT_EQ(empty.GetImportDllNames(names), -1);
}

TEST(ImportWalk, ThunkValuesDecode) {
    EXPECT_TRUE(IsOrdinalThunk(0x80000010));
    EXPECT_EQ(GetThunkOrdinal(0x80000010), 0x10u);
    // Only the top bit is taken off, so the other 31 bits are kept, not just the low 16 that an
    // ordinal can use.
    EXPECT_EQ(GetThunkOrdinal(0xFFFFFFFF), 0x7FFFFFFFu);
    EXPECT_FALSE(IsOrdinalThunk(0x00002040));
}

TEST(ImportWalk, UnterminatedDescriptorsAndThunksStopAtTheBufferEnd) {
    CPeBuilder builder;
    // No terminator descriptor, and the descriptors end where the section ends.
    builder.AddImportSection(0x2000, TwoDlls(), DescriptorTerminator::Omitted);
    builder.SetSizeOfImage(0x2000 + 0x1000);
    // The image's last page filled with non-zero bytes: a thunk array there never ends.
    CSectionSpec tail;
    tail.m_strName = ".tail";
    tail.m_dwVirtualAddress = 0x3000;
    tail.m_data = ByteVector(0x1000, 0x41);
    builder.AddSection(tail);
    builder.SetSizeOfImage(0x4000);
    CPeImage image;
    Load(image, builder);
    ImportDescriptorList descriptors;
    // The bytes behind the two descriptors may pass for further ones, so only a lower bound is
    // certain. What must hold is that each listed descriptor has its 20 bytes inside the image.
    EXPECT_GE(image.GetImportDescriptors(descriptors), 2);
    for (std::uint32_t descriptor : descriptors)
        EXPECT_LE(descriptor + 20u, image.GetSize());

    std::vector<std::uint64_t> thunks;
    // One page of non-zero bytes holds 0x1000 / 4 = 0x400 entries, and the image ends right behind
    // it.
    EXPECT_EQ(image.GetThunkValues(ImagePos{0x3000}, thunks), 0x400);
    EXPECT_EQ(image.GetThunkValues(ImagePos{0x3FFE}, thunks), 0); // half an entry
}

TEST(ImportWalk, DescriptorsSharingALongThunkArrayStopAtTheDirectoryLimit) {
    // Every descriptor's two arrays are one array of 0x8000 thunks, so each
    // descriptor lists 0x10000 rows: the listed ones must stop where the rows
    // reach the limit, not go on to 2^32 for 0x10000 descriptors.
    constexpr std::uint32_t kShared = 0x8000;
    constexpr std::uint32_t kSharedRva = 0x10000;
    std::vector<CImportDll> dlls;
    // Each DLL starts with an array of its own; its descriptor is pointed at the shared one
    // further down.
    for (int i = 0; i < 40; ++i)
        dlls.push_back({"D" + std::to_string(i) + ".dll", {CImportFunction::ByOrdinal(1)}});
    CPeBuilder builder;
    CImportLayout layout = builder.AddImportSection(0x2000, dlls);
    ByteVector shared;
    // Ordinal 1 in every slot: the values are never zero, so only the zero written after the loop
    // ends the array.
    for (std::uint32_t i = 0; i < kShared; ++i)
        PutU32(shared, 4 * i, 0x80000001);
    PutU32(shared, 4 * kShared, 0);
    builder.AddSection(
        {.m_strName = ".shared", .m_dwVirtualAddress = kSharedRva, .m_data = shared});
    // Read after the last section was added, so the offset fits the file as it will be built.
    const std::uint64_t qwImportRaw = builder.Layout().m_rawDataOffsets.at(0);
    for (const CImportDllLayout& dll : layout.m_dlls) {
        // The array addresses are the first field of a descriptor, at 0, and the last, at 16. Both
        // get the same RVA, and the thunks count once for each.
        builder.PokeU32(qwImportRaw + dll.m_dwDescriptorRva - 0x2000 + 0, kSharedRva);
        builder.PokeU32(qwImportRaw + dll.m_dwDescriptorRva - 0x2000 + 16, kSharedRva);
    }
    CPeImage image;
    Load(image, builder);

    ImportDescriptorList descriptors;
    WalkCut cut;
    const std::int32_t nListed = image.GetImportDescriptors(descriptors, &cut);
    // A descriptor costs 2 * 0x8000 = 0x10000 rows, so the limit divided by that is the number of
    // descriptors that fit.
    EXPECT_EQ(nListed,
              static_cast<std::int32_t>(walk_limits::kMaxImportThunksInDirectory / (2 * kShared)));
    // The cut names the limit and claims every descriptor up to the terminator.
    ASSERT_TRUE(cut);
    EXPECT_STREQ(cut->pszLimit, "kMaxImportThunksInDirectory");
    EXPECT_EQ(cut->dwListed, static_cast<std::uint32_t>(nListed));
    // The claim covers all 40 descriptors and not just the listed ones, so a view can tell how
    // many were left out.
    EXPECT_EQ(cut->qwClaimed, dlls.size());
    std::vector<std::uint64_t> thunks;
    // The limit counts rows over the whole directory. A descriptor that is listed still gives its
    // full array of 0x8000 thunks.
    EXPECT_EQ(image.GetThunkValues(image.GetFirstThunkArray(descriptors.back()), thunks),
              static_cast<std::int32_t>(kShared));
    // The lookup by index stops at the same limit as the list, so no descriptor can be reached
    // that the list leaves out.
    EXPECT_FALSE(image.GetImportDescriptor(nListed));
}

// --- exports -------------------------------------------------------------------

TEST(ExportWalk, ArraysInDirectoryOrder) {
    CExportSpec spec;
    spec.m_strModuleName = "demo.dll";
    spec.m_dwBase = 5;
    spec.m_functions = {0x1010, 0x1020, 0x1030};
    // The names are deliberately out of alphabetical order, to show that the walk keeps the
    // directory's order and doesn't sort.
    spec.m_names = {{"Zeta", 2}, {"Alpha", 0}};
    CPeBuilder builder;
    builder.AddExportSection(0x3000, spec);
    CPeImage image;
    Load(image, builder);

    EXPECT_TRUE(image.HasExportDirectory());
    EXPECT_EQ(NameAt(image, image.GetExportDllName()), "demo.dll");
    std::vector<std::uint32_t> functions, names;
    std::vector<std::uint16_t> ordinals;
    EXPECT_EQ(image.GetExportFunctionRvas(functions), 3);
    EXPECT_EQ(functions, (std::vector<std::uint32_t>{0x1010, 0x1020, 0x1030}));
    EXPECT_EQ(image.GetExportNameRvas(names), 2);
    EXPECT_EQ(NameAt(image, names[0]), "Zeta");
    EXPECT_EQ(image.GetExportNameOrdinals(ordinals), 2);
    // These are indexes into the function array, as stored: Zeta belongs to functions[2]. The base
    // of 5 is not added to them.
    EXPECT_EQ(ordinals, (std::vector<std::uint16_t>{2, 0}));
}

TEST(ExportWalk, MissingOrEmptyArrays) {
    CPeImage image;
    std::vector<std::uint32_t> functions{1};
    // Without a loaded image the result is -1, and the value left in the list is still cleared.
    EXPECT_EQ(image.GetExportFunctionRvas(functions), -1);
    EXPECT_TRUE(functions.empty());

    CPeBuilder noExports;
    Load(image, noExports);
    EXPECT_FALSE(image.HasExportDirectory());
    EXPECT_FALSE(image.GetExportDllName());
    EXPECT_EQ(image.GetExportFunctionRvas(functions), -1);

    CExportSpec ordinalOnly;
    ordinalOnly.m_strModuleName = "ord.dll";
    ordinalOnly.m_functions = {0x1000, 0x1004};
    // With the name's RVA at 0 the directory exists but has no DLL name, so the two lookups below
    // must disagree.
    ordinalOnly.m_dwNameRva = 0;
    CPeBuilder builder;
    builder.AddExportSection(0x3000, ordinalOnly);
    Load(image, builder);
    std::vector<std::uint32_t> names{1};
    std::vector<std::uint16_t> ordinals{1};
    EXPECT_TRUE(image.HasExportDirectory());
    EXPECT_FALSE(image.GetExportDllName());
    EXPECT_EQ(image.GetExportFunctionRvas(functions), 2);
    // -2 means that the directory is there but the array is empty or missing; -1 is kept for no
    // directory at all.
    EXPECT_EQ(image.GetExportNameRvas(names), -2);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(image.GetExportNameOrdinals(ordinals), -2);

    CExportSpec zeroFunctions = ordinalOnly;
    // Only the count is zero while the array itself is still written, so the count alone decides
    // the result.
    zeroFunctions.m_dwNumberOfFunctions = 0;
    CPeBuilder zero;
    zero.AddExportSection(0x3000, zeroFunctions);
    Load(image, zero);
    EXPECT_EQ(image.GetExportFunctionRvas(functions), -2);
    EXPECT_TRUE(functions.empty());
}

TEST(ExportWalk, ForgedCountsNeverOutgrowTheBufferOrTheLimit) {
    CExportSpec spec;
    spec.m_strModuleName = "huge.dll";
    spec.m_functions = {0x1000};
    spec.m_names = {{"f", 0}};
    // One function and one name are real. The forged counts would ask for about 4 billion entries
    // of each.
    spec.m_dwNumberOfFunctions = 0xFFFFFFFF;
    spec.m_dwNumberOfNames = 0xFFFFFFFF;
    CPeBuilder builder;
    builder.AddExportSection(0x3000, spec);
    builder.SetSizeOfImage(0x10000000); // 256 MiB of zeros after the directory
    CPeImage image;
    Load(image, builder);
    std::vector<std::uint32_t> functions, names;
    std::vector<std::uint16_t> ordinals;
    // The zeros behind the directory leave room for far more entries than this, so it is the limit
    // and not the buffer that ends these walks.
    EXPECT_EQ(image.GetExportFunctionRvas(functions),
              static_cast<std::int32_t>(walk_limits::kMaxExportFunctions));
    EXPECT_EQ(image.GetExportNameRvas(names),
              static_cast<std::int32_t>(walk_limits::kMaxExportNames));
    EXPECT_EQ(image.GetExportNameOrdinals(ordinals),
              static_cast<std::int32_t>(walk_limits::kMaxExportNames));

    // An array that starts in the last bytes of the buffer holds what fits there.
    CExportSpec atEnd = spec;
    // From 0x3FF8 to the end at 0x4000 there are 8 bytes, which hold two function RVAs whatever
    // the count claims.
    atEnd.m_dwAddressOfFunctions = 0x3FF8;
    CPeBuilder small;
    small.AddExportSection(0x3000, atEnd);
    small.SetSizeOfImage(0x4000);
    Load(image, small);
    EXPECT_EQ(image.GetExportFunctionRvas(functions), 2);
}

// --- base relocations ---------------------------------------------------------------

TEST(RelocationWalk, BlocksEntriesAndIndexes) {
    // The sizes follow from the entries: 8 bytes of header plus 2 for each entry, so 16, 12 and 8.
    // The third block is a bare header and still counts as a block.
    CPeBuilder builder;
    std::vector<CRelocationBlock> blocks = {
        {0x1000, {0x3004, 0x3008, 0x300C, 0x0000}},
        {0x2000, {0x3010, 0x3020}},
        {0x3000, {}},
    };
    CRelocationLayout layout = builder.AddRelocationSection(0x5000, blocks);
    CPeImage image;
    Load(image, builder);

    EXPECT_TRUE(image.HasRelocationDirectory());
    RelocationBlockList list;
    ASSERT_EQ(image.GetRelocationBlocks(list), 3);
    EXPECT_EQ(list, layout.m_blockRvas);
    EXPECT_EQ(image.GetRelocationBlock(2), list[2]);
    EXPECT_FALSE(image.GetRelocationBlock(3));
    EXPECT_FALSE(image.GetRelocationBlock(-1));

    ImagePos first = image.GetRelocationBlock(0);
    EXPECT_EQ(image.GetRelocationEntryCount(first), 4);
    std::vector<std::uint16_t> offsets, types;
    EXPECT_EQ(image.SplitRelocationEntries(first, offsets, types), 4);
    // The top 4 bits of an entry are its type and the low 12 its offset, so 0x3008 splits into 3
    // and 0x008. The padding entry 0x0000 is kept as type 0.
    EXPECT_EQ(types, (std::vector<std::uint16_t>{3, 3, 3, 0}));
    EXPECT_EQ(offsets, (std::vector<std::uint16_t>{0x004, 0x008, 0x00C, 0x000}));
    // A bad index in a good block gives -2 and a missing block -1. Both lie outside the 16-bit
    // range of a real entry.
    EXPECT_EQ(image.GetRelocationEntry(first, 4), -2);
    EXPECT_EQ(image.GetRelocationEntry(first, -1), -2);
    EXPECT_EQ(image.GetRelocationEntry(first, 1), 0x3008);
    EXPECT_EQ(image.GetRelocationEntry(std::nullopt, 0), -1);

    ImagePos third = image.GetRelocationBlock(2); // SizeOfBlock 8
    EXPECT_EQ(image.SplitRelocationEntries(third, offsets, types), 0);
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(image.SplitRelocationEntries(std::nullopt, offsets, types), -1);
}

TEST(RelocationWalk, NoDirectoryMeansNoBlocksEvenWithARelocSection) {
    CPeBuilder builder;
    builder.AddRelocationSection(0x5000, {{0x1000, {0x3004, 0x3008}}});
    // Clears entry 5, the base relocation directory, and leaves the section in place: the walk
    // goes by the directory and not by a section's name or contents.
    builder.SetDataDirectory(5, 0, 0);
    CPeImage image;
    Load(image, builder);
    RelocationBlockList list{1};
    EXPECT_FALSE(image.HasRelocationDirectory());
    EXPECT_EQ(image.GetRelocationBlocks(list), 0);
    EXPECT_TRUE(list.empty());

    CPeImage empty;
    EXPECT_EQ(empty.GetRelocationBlocks(list), -1);
    EXPECT_FALSE(empty.GetRelocationBlock(0));
}

TEST(RelocationWalk, ForgedBlockSizesEndTheWalk) {
    // The expected entry counts come from (size - 8) / 2: 13 gives 2 and 0x7FFFFFF0 gives
    // 0x3FFFFFF4. A size of 0 gives -4 and one smaller than the header -3.
    struct Case {
        const char* pszWhat;
        std::uint32_t dwSizeOfBlock;
        std::int32_t nBlocks; // 0: the walk goes on into the entries' bytes, wherever they lead
        std::int32_t nEntryCount;
    };
    // The second block follows at +16 as written; a forged size moves the walk elsewhere.
    const Case cases[] = {
        {"size 0 would revisit itself", 0, 1, -4},
        {"size 1 lands inside its own header", 1, 0, -3},
        {"size 9 has no whole entry", 9, 0, 0},
        {"odd size loses its last byte", 13, 0, 2},
        {"size past the image", 0x7FFFFFF0, 1, 0x3FFFFFF4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CPeBuilder builder;
        // The third value replaces the computed SizeOfBlock, while the four entries are written as
        // usual.
        CRelocationBlock first{0x1000, {0x3004, 0x3008, 0x300C, 0x3010}, c.dwSizeOfBlock};
        builder.AddRelocationSection(0x5000, {first, {0x2000, {0x3004, 0x3008}}});
        CPeImage image;
        Load(image, builder);
        RelocationBlockList list;
        std::int32_t nBlocks = image.GetRelocationBlocks(list);
        ImagePos block = image.GetRelocationBlock(0);
        // The entry count only restates what the header claims, so it can be far larger than the
        // image. It must not be used as a bound for reading.
        EXPECT_EQ(image.GetRelocationEntryCount(block), c.nEntryCount);
        std::vector<std::uint16_t> offsets, types;
        std::int32_t nSplit = image.SplitRelocationEntries(block, offsets, types);
        // The split, by contrast, stops at the buffer: the block, its 8-byte header and all split
        // entries must lie inside the image.
        EXPECT_LE(static_cast<std::uint64_t>(*block) + 8 + 2ull * offsets.size(), image.GetSize());
        if (c.nBlocks == 0)
            EXPECT_GE(nBlocks, 1); // every step moves forward, so the walk still ends
        else
            EXPECT_EQ(nBlocks, c.nBlocks);
        // The negative codes of the entry count don't carry over to the split, which returns 0 for
        // a block without usable entries.
        EXPECT_EQ(nSplit, c.nEntryCount > 0 ? static_cast<std::int32_t>(offsets.size()) : 0);
    }
}

TEST(RelocationWalk, AChainWithoutTerminatorEndsAtTheBufferEnd) {
    CPeBuilder builder;
    std::vector<CRelocationBlock> blocks;
    // Bare headers of 8 bytes, 0x200 * 8 = 0x1000, so the chain fills the section's page up to the
    // end of the image and no zero block follows.
    for (std::uint32_t i = 0; i < 0x200; ++i) // 0x200 blocks of 8 bytes fill one page
        blocks.push_back({0x1000 + i * 0x1000, {}});
    builder.AddRelocationSection(0x5000, blocks, BlockTerminator::Omitted);
    builder.SetSizeOfImage(0x6000);
    CPeImage image;
    Load(image, builder);
    RelocationBlockList list;
    EXPECT_EQ(image.GetRelocationBlocks(list), 0x200);
    // The last block starts at 0x5000 + 0x1FF * 8 = 0x5FF8, and its 8 bytes end exactly at 0x6000.
    // A block that just fits is still listed.
    EXPECT_EQ(list.back(), 0x5FF8u);
}
