// The walks over the delay-load, bound import, TLS, debug and load
// configuration directories and the Rich signature, on built images: where
// each ends, what it takes from the structure, and where a hostile one is cut.

#include "image/BoundImportWalk.h"
#include "image/DebugWalk.h"
#include "image/DelayImportWalk.h"
#include "image/LoadConfigWalk.h"
#include "image/RichHeader.h"
#include "image/TlsWalk.h"
#include "image/WalkLimits.h"

#include "AddressSpace.h"
#include "DirectoryImages.h"
#include "DirectoryLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace startup_sample;
using namespace pe_layout;

namespace {
// Holds one image for each test: Load builds the file and parses it into m_image, and the walks
// then read m_image alone. A test may call Load again in a loop, each call putting the next built
// file in the same image.
class DirectoryGroupWalk : public testing::Test {
protected:
    // ASSERT_EQ needs a function that returns void, and on failure it leaves only Load, so the
    // calling test still goes on to its own checks.
    void Load(const CPeBuilder& builder) {
        m_file = builder.Build();
        ASSERT_EQ(m_image.LoadFileBytes(m_file.data(), m_file.size()), 0);
    }

    // Kept as a member because the Rich signature test computes its expected checksum again from
    // the first 0x80 bytes of the file.
    ByteVector m_file;
    CPeImage m_image;
};

// A loaded image without these directories gives two different answers. The delay-load, bound
// import and debug counts are 0, while the TLS callback and safe SEH walks return -1, which sets a
// missing structure apart from an empty list.
TEST_F(DirectoryGroupWalk, PlainImageHasNoneOfTheDirectories) {
    Load(CPeBuilder());
    DelayDescriptorList descriptors;
    std::vector<CBoundImportEntry> entries;
    std::vector<std::uint64_t> values;
    std::vector<std::uint32_t> handlers;
    std::uint32_t dwTable = 0;
    EXPECT_EQ(GetDelayImportDescriptors(m_image, descriptors), 0);
    EXPECT_EQ(GetBoundImportEntries(m_image, entries), 0);
    EXPECT_EQ(GetTlsCallbacks(m_image, values), -1);
    EXPECT_EQ(GetDebugEntryCount(m_image), 0);
    EXPECT_FALSE(GetLoadConfigSize(m_image));
    EXPECT_EQ(GetSafeSehHandlers(m_image, handlers, dwTable), -1);
    EXPECT_FALSE(FindRichHeader(m_image.Reader()));
}

// The image is never loaded here, so the delay-load and bound import walks return -1, where a
// loaded image without those directories gives 0. The single lookups give an empty position
// instead of a code.
TEST_F(DirectoryGroupWalk, NothingLoadedGivesTheEmptyResults) {
    DelayDescriptorList descriptors;
    std::vector<CBoundImportEntry> entries;
    EXPECT_EQ(GetDelayImportDescriptors(m_image, descriptors), -1);
    EXPECT_EQ(GetBoundImportEntries(m_image, entries), -1);
    EXPECT_FALSE(GetTlsDirectory(m_image));
    EXPECT_FALSE(GetDebugEntry(m_image, 0));
    EXPECT_FALSE(GetLoadConfigDirectory(m_image));
}

// --- delay-load descriptors ------------------------------------------------------

TEST_F(DirectoryGroupWalk, DelayDescriptorsInOrderWithTheirAddressesAsRvas) {
    // The builder fills the layout with the addresses it wrote, so the expected values don't come
    // from the walks under test.
    CDirectorySampleLayout layout;
    Load(BuildDirectoryImage(DefaultDirectorySample(), &layout));
    DelayDescriptorList descriptors;
    ASSERT_EQ(GetDelayImportDescriptors(m_image, descriptors), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CDelayImportDllLayout& dll = layout.m_delay.m_dlls[i];
        EXPECT_EQ(descriptors[i], dll.m_dwDescriptorRva);
        // Looking a descriptor up by index must lead to the same address as its place in the list.
        EXPECT_EQ(GetDelayImportDescriptor(m_image, static_cast<int>(i)), dll.m_dwDescriptorRva);
        // The second one holds virtual addresses: the walk takes ImageBase off.
        EXPECT_EQ(HasDelayRvas(m_image, descriptors[i]), i == 0);
        // Both descriptors are compared with plain RVAs, though the second stores ImageBase plus
        // the RVA. A caller therefore needs no case of its own for the two forms.
        EXPECT_EQ(GetDelayFieldRva(m_image, descriptors[i], pe::delay_descriptor::kDllNameRva),
                  dll.m_dwNameRva);
        EXPECT_EQ(
            GetDelayFieldRva(m_image, descriptors[i], pe::delay_descriptor::kImportNameTableRva),
            dll.m_dwNameTableRva);
        EXPECT_FALSE(GetDelayFieldRva(m_image, descriptors[i],
                                      pe::delay_descriptor::kBoundImportAddressTableRva));
    }
    // Two descriptors make 0 and 1 the valid indexes; one past the end and a negative index both
    // give an empty position.
    EXPECT_FALSE(GetDelayImportDescriptor(m_image, 2));
    EXPECT_FALSE(GetDelayImportDescriptor(m_image, -1));
}

TEST_F(DirectoryGroupWalk, OldDescriptorAddressBelowImageBaseIsNoRva) {
    CDirectorySampleLayout layout;
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample(), &layout);
    // ImageBase is raised only after the directories were built against kImageBase, so the virtual
    // addresses in the second descriptor now lie below it.
    builder.SetImageBase(0x10000000);
    Load(builder);
    const std::uint32_t dwOld = layout.m_delay.m_dlls[1].m_dwDescriptorRva;
    // Taking the new ImageBase off would go below zero and wrap to a large RVA, so the field must
    // come back empty instead.
    EXPECT_FALSE(GetDelayFieldRva(m_image, dwOld, pe::delay_descriptor::kDllNameRva));
    // The first descriptor holds RVAs, from which nothing is subtracted, so the moved ImageBase
    // doesn't change its result.
    EXPECT_EQ(GetDelayFieldRva(m_image, layout.m_delay.m_dlls[0].m_dwDescriptorRva,
                               pe::delay_descriptor::kDllNameRva),
              layout.m_delay.m_dlls[0].m_dwNameRva);
}

TEST_F(DirectoryGroupWalk, UnterminatedDescriptorsEndWhereTheBufferEnds) {
    // Without a terminator the descriptors are the buffer's last bytes; cut
    // by 8 bytes, the last one is no longer whole and is left out.
    for (std::uint32_t cbCut : {0u, 8u}) {
        SCOPED_TRACE(cbCut);
        CDirectorySample sample = DefaultDirectorySample();
        CPeBuilder builder = BuildDirectoryImage(sample);
        // The lambda is given the address where the structure will stand, since the addresses
        // inside it depend on that place. cbCut then takes bytes off its end.
        auto [tail, dwRva] = MakeAtTail(
            [&sample](std::uint32_t dwAt) {
                return BuildDelayImportDirectory(sample.m_delayDlls, dwAt, kImageBase,
                                                 DescriptorTerminator::Omitted);
            },
            cbCut);
        const std::uint32_t dwDescriptors = tail.m_layout.m_dwDescriptorsRva;
        // The descriptors are the tail's last part, not its first, so the directory needs their
        // distance from dwRva. The size 0x40 covers two descriptors of 32 bytes and stays the same
        // when the tail is cut.
        AddTailDirectory(builder, kDelayImportDirectory, dwRva, std::move(tail.m_bytes), 0x40,
                         dwDescriptors - dwRva);
        Load(builder);
        DelayDescriptorList descriptors;
        // Two descriptors take 64 bytes. With 8 cut, 56 remain: one whole descriptor and 24 bytes,
        // which are too few for the second.
        EXPECT_EQ(GetDelayImportDescriptors(m_image, descriptors), cbCut == 0 ? 2 : 1);
        EXPECT_EQ(descriptors.front(), dwDescriptors);
    }
}

TEST_F(DirectoryGroupWalk, DelayDescriptorsAreCutAtTheirLimit) {
    // One DLL more than the limit, so a count equal to the limit can only come from the cap and
    // not from the end of the list.
    std::vector<CDelayImportDll> dlls(walk_limits::kMaxDelayImportDescriptors + 1,
                                      {"D.dll", {CImportFunction::ByOrdinal(1)}});
    CDirectorySample sample = DefaultDirectorySample();
    sample.m_delayDlls = dlls;
    Load(BuildDirectoryImage(sample));
    DelayDescriptorList descriptors;
    EXPECT_EQ(GetDelayImportDescriptors(m_image, descriptors),
              static_cast<int>(walk_limits::kMaxDelayImportDescriptors));
}

// --- bound imports -----------------------------------------------------------------

TEST_F(DirectoryGroupWalk, BoundDescriptorsAreFollowedByTheirForwarderRefs) {
    // The walk returns one flat list in which a forwarder ref stands right after the descriptor it
    // belongs to; bForwarder tells the two apart.
    CDirectorySampleLayout layout;
    Load(BuildDirectoryImage(DefaultDirectorySample(), &layout));
    std::vector<CBoundImportEntry> entries;
    ASSERT_EQ(GetBoundImportEntries(m_image, entries), 3);
    // KERNEL32.dll has one forwarder ref, NTDLL.DLL, and USER32.dll has none, which makes three
    // entries from two descriptors.
    const std::vector<bool> forwarders = {false, true, false};
    const std::vector<std::string> names = {"KERNEL32.dll", "NTDLL.DLL", "USER32.dll"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].dwPos, kBoundRva + layout.m_bound.m_entryOffsets[i]);
        EXPECT_EQ(entries[i].bForwarder, forwarders[i]);
        ImagePos name = GetBoundImportModuleName(m_image, entries[i].dwPos);
        // Name offsets count from the start of the directory, not from the entry that holds them,
        // so kBoundRva is the base for each name, those of forwarder refs included.
        ASSERT_EQ(name, kBoundRva + layout.m_bound.m_nameOffsets[i]);
        auto text = m_image.Reader().Text(*name, 64);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->strText, names[i]);
    }
}

TEST_F(DirectoryGroupWalk, ForwarderCountOfFFFFStopsAtTheBufferEnd) {
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
    // The descriptor has one real forwarder ref but claims 0xFFFF of them, and no terminator
    // follows, so only the end of the buffer can stop the walk.
    CBoundImportDirectory tail =
        BuildBoundImportDirectory({{"A.dll", 1, {{"B.dll", 2, {}, std::nullopt}}, 0xFFFF}}, false);
    const auto cbEntries = static_cast<std::uint32_t>(2 * bound_import::kSize);
    tail.m_bytes.resize(cbEntries + 4); // the names go; half an entry stays
    // The address depends on the length of the tail, so it is worked out after the resize;
    // otherwise the bytes would not end where the buffer ends.
    const std::uint32_t dwRva = TailRva(tail.m_bytes.size());
    AddTailDirectory(builder, kBoundImportDirectory, dwRva, std::move(tail.m_bytes), cbEntries);
    Load(builder);
    std::vector<CBoundImportEntry> entries;
    // 20 bytes are left: the descriptor at 0, its ref at 8, and 4 bytes at 16 that are too few for
    // a third entry of 8 bytes.
    EXPECT_EQ(GetBoundImportEntries(m_image, entries), 2);
    // OffsetModuleName 0x10 points at the cut entry's first bytes, which hold no text.
    EXPECT_TRUE(GetBoundImportModuleName(m_image, entries[0].dwPos));
}

// --- TLS ------------------------------------------------------------------------------

TEST_F(DirectoryGroupWalk, TlsCallbacksAreVirtualAddressesUpToTheZero) {
    CDirectorySampleLayout layout;
    Load(BuildDirectoryImage(DefaultDirectorySample(), &layout));
    EXPECT_EQ(GetTlsDirectory(m_image), kTlsRva);
    // The structure stores the callback array as a virtual address, while the lookup gives its
    // RVA.
    EXPECT_EQ(GetTlsCallbackArray(m_image), layout.m_tls.m_dwCallbacksRva);
    std::vector<std::uint64_t> callbacks;
    EXPECT_EQ(GetTlsCallbacks(m_image, callbacks), 2);
    // Binding the reference to a member of the temporary sample keeps the whole sample alive until
    // the end of the test.
    const std::vector<std::uint32_t>& expected = DefaultDirectorySample().m_tlsCallbacks;
    // The callbacks stay virtual addresses, as stored, and are only widened from 32 to 64 bits.
    // The closing zero is not part of the list.
    EXPECT_EQ(callbacks, std::vector<std::uint64_t>(expected.begin(), expected.end()));
}

TEST_F(DirectoryGroupWalk, TlsCallbackArraysThatCannotEndByThemselves) {
    // Each case gives the callbacks written, the bytes cut from the end and the count expected.
    // Three callbacks take 12 bytes; with 2 cut, the 10 left hold two whole entries and half of a
    // third.
    const struct {
        const char* m_pszName;
        std::size_t m_nCallbacks;
        std::uint32_t m_cbCut;
        int m_nExpected;
    } cases[] = {
        {"UnterminatedToBufferEnd", 3, 0, 3},
        {"LastEntryCutInHalf", 3, 2, 2},
        {"PastTheLimit", walk_limits::kMaxTlsCallbacks + 5, 0,
         static_cast<int>(walk_limits::kMaxTlsCallbacks)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
        auto [tail, dwRva] = MakeAtTail(
            [&c](std::uint32_t dwAt) {
                // The callback value is not zero and the last argument leaves out the closing
                // zero, so nothing inside the array can end the walk early.
                return BuildTlsDirectory(
                    std::vector<std::uint32_t>(c.m_nCallbacks, kImageBase + kTextRva), dwAt,
                    kImageBase, false);
            },
            c.m_cbCut);
        // The directory size covers the TLS structure alone. The array behind it is reached
        // through the address in the structure, so this size doesn't bound the callbacks.
        AddTailDirectory(builder, kTlsDirectory, dwRva, std::move(tail.m_bytes),
                         tls_directory::kSize);
        Load(builder);
        std::vector<std::uint64_t> callbacks;
        EXPECT_EQ(GetTlsCallbacks(m_image, callbacks), c.m_nExpected);
    }
}

TEST_F(DirectoryGroupWalk, TlsCallbackArrayBelowImageBaseIsNotRead) {
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
    // The stored address of the callback array was built against kImageBase and now lies below
    // ImageBase, so it has no RVA.
    builder.SetImageBase(0x10000000);
    Load(builder);
    std::vector<std::uint64_t> callbacks;
    EXPECT_FALSE(GetTlsCallbackArray(m_image));
    // The TLS directory itself is there, so the result is 0 callbacks and not the -1 given for an
    // image without one.
    EXPECT_EQ(GetTlsCallbacks(m_image, callbacks), 0);
}

// --- debug directory ------------------------------------------------------------------

TEST_F(DirectoryGroupWalk, DebugEntriesAreAsManyAsTheSizeHoldsAndTheBufferHas) {
    // An entry has 28 bytes. A size of 2 * 28 + 27 = 83 holds two whole entries, and 27 holds
    // none. An expected count of -1 stands for a value worked out from the loaded image below.
    const struct {
        const char* m_pszName;
        std::uint32_t m_dwSize;
        std::int32_t m_nExpected;
    } cases[] = {
        {"Exact", 3 * debug_directory::kSize, 3},
        {"PartOfAnEntryLeftOut", 2 * debug_directory::kSize + 27, 2},
        {"SmallerThanOneEntry", 27, 0},
        // The entries, their data and the sections behind them, up to the buffer's end.
        {"SizeMax", 0xFFFFFFFF, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
        // Only the size is forged; the address still points at the sample's real entries.
        builder.SetDataDirectory(kDebugDirectory, kDebugRva, c.m_dwSize);
        Load(builder);
        // With a size of 0xFFFFFFFF the count is the number of whole entries between kDebugRva and
        // the end of the image. What the bytes hold plays no part, so bytes that are no debug
        // entries count too.
        const auto nInBuffer =
            static_cast<std::int32_t>((m_image.GetSize() - kDebugRva) / debug_directory::kSize);
        EXPECT_EQ(GetDebugEntryCount(m_image), c.m_nExpected < 0 ? nInBuffer : c.m_nExpected);
    }
}

TEST_F(DirectoryGroupWalk, DebugDataIsFoundByItsRvaOrNotAtAll) {
    CDirectorySampleLayout layout;
    Load(BuildDirectoryImage(DefaultDirectorySample(), &layout));
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ImagePos entry = GetDebugEntry(m_image, i);
        ASSERT_EQ(entry, kDebugRva + static_cast<std::uint32_t>(i) * debug_directory::kSize);
        EXPECT_EQ(GetDebugType(m_image, *entry),
                  DefaultDirectorySample().m_debugEntries[static_cast<std::size_t>(i)].m_dwType);
        // An RVA of 0 in the layout marks an entry whose data has no place in the image, and
        // GetDebugData must then give an empty position rather than position 0.
        const std::uint32_t dwData = layout.m_debug.m_dataRvas[static_cast<std::size_t>(i)];
        EXPECT_EQ(GetDebugData(m_image, *entry), dwData == 0 ? ImagePos() : ImagePos(dwData));
    }
}

// --- load configuration -------------------------------------------------------------

TEST_F(DirectoryGroupWalk, LoadConfigFieldsExistOnlyInsideTheStructuresSize) {
    // The sizes lie on and around the ends of the fields. 0x48 just covers the SEH handler count,
    // 0x5C just covers the guard flags, and 0x1000 claims more than the structure has.
    for (std::uint32_t dwSize : {0u, 0x40u, 0x48u, 0x5Cu, 0xC0u, 0x1000u}) {
        SCOPED_TRACE(dwSize);
        CDirectorySample sample = DefaultDirectorySample();
        sample.m_loadConfig.m_dwSize = dwSize;
        Load(BuildDirectoryImage(sample));
        // The result is an optional, so for a size of 0 this also checks that the stored 0 is
        // returned as a value and not as a missing directory.
        EXPECT_EQ(GetLoadConfigSize(m_image), dwSize);
        // The field starts at 0x44 and takes 4 bytes, so it exists from a size of 0x48 on. In the
        // same way the guard flags start at 0x58 and need 0x5C.
        EXPECT_EQ(GetLoadConfigField(m_image, pe::load_config::kSEHandlerCount).has_value(),
                  dwSize >= 0x48);
        EXPECT_EQ(GetLoadConfigField(m_image, pe::load_config::kGuardFlags).has_value(),
                  dwSize >= 0x5C);
        std::vector<std::uint32_t> handlers;
        std::uint32_t dwTable = 0;
        // A count field outside the structure gives -1, the same code as for no load configuration
        // at all, though the bytes at that place are there to read.
        EXPECT_EQ(GetSafeSehHandlers(m_image, handlers, dwTable), dwSize >= 0x48 ? 2 : -1);
        std::vector<CGuardFunction> functions;
        // The guard table's address and count end at 0x58. With a size of 0x48 the SEH handlers
        // are therefore listed while the guard functions are not.
        EXPECT_EQ(GetGuardCfFunctions(m_image, functions), dwSize >= 0x58 ? 3 : -1);
    }
}

TEST_F(DirectoryGroupWalk, GuardTableEntriesAreAsWideAsTheGuardFlagsSay) {
    CDirectorySampleLayout layout;
    Load(BuildDirectoryImage(DefaultDirectorySample(), &layout));
    std::vector<CGuardFunction> functions;
    ASSERT_EQ(GetGuardCfFunctions(m_image, functions), 3);
    const auto& expected = DefaultDirectorySample().m_loadConfig.m_guardFunctions;
    for (std::size_t i = 0; i < 3; ++i) {
        // An entry here is a 4-byte RVA and one flag byte, so the third entry starts 10 bytes
        // after the first.
        EXPECT_EQ(functions[i].dwPos, layout.m_loadConfig.m_dwGuardTableRva + 5 * i);
        EXPECT_EQ(functions[i].dwRva, expected[i].m_dwRva);
        EXPECT_EQ(functions[i].byFlags, expected[i].m_byFlags);
    }
    // The top four bits of the guard flags give the number of extra bytes after the 4-byte RVA: 0
    // makes 4, and 0xF makes 4 + 15 = 19.
    EXPECT_EQ(GuardCfEntrySize(0), 4u);
    EXPECT_EQ(GuardCfEntrySize(0xF0000000), 19u);
}

TEST_F(DirectoryGroupWalk, TableCountsOfFFFFFFFFAreCutAtTheBufferEnd) {
    // The tables are the structure's last bytes, and the structure the buffer's.
    CDirectorySample sample = DefaultDirectorySample();
    // Both counts are forged while the tables keep their real entries, so it is the end of the
    // buffer that bounds the two walks.
    sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
    sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
    CPeBuilder builder = BuildDirectoryImage(sample);
    auto [tail, dwRva] = MakeAtTail([&sample](std::uint32_t dwAt) {
        return BuildLoadConfigDirectory(sample.m_loadConfig, dwAt, kImageBase);
    });
    const std::uint32_t dwSehTable = tail.m_layout.m_dwSehTableRva;
    AddTailDirectory(builder, kLoadConfigDirectory, dwRva, std::move(tail.m_bytes),
                     load_config::kFullSize);
    Load(builder);
    std::vector<std::uint32_t> handlers;
    std::uint32_t dwTable = 0;
    // From the handler table on, every whole u32 up to the end.
    EXPECT_EQ(GetSafeSehHandlers(m_image, handlers, dwTable),
              static_cast<int>((kTailEnd - dwSehTable) / 4));
    std::vector<CGuardFunction> functions;
    // The guard table comes last, so its three real entries are all that fit before the end. The
    // handler walk above has no such luck and runs on over the guard table's bytes.
    EXPECT_EQ(GetGuardCfFunctions(m_image, functions), 3);
}

// --- Rich signature -------------------------------------------------------------------

TEST_F(DirectoryGroupWalk, RichSignatureDecodesItsToolsAndChecksItsKey) {
    const CDirectorySample sample = DefaultDirectorySample();
    CPeBuilder builder = BuildDirectoryImage(sample);
    Load(builder);
    // The search takes a reader over the image's bytes and not the image itself, as the signature
    // lies in front of the PE header and no data directory points to it.
    auto header = FindRichHeader(m_image.Reader());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dwDansPos, 0x80u);
    ASSERT_EQ(header->entries.size(), sample.m_rich.m_tools.size());
    for (std::size_t i = 0; i < header->entries.size(); ++i) {
        const CRichTool& tool = sample.m_rich.m_tools[i];
        // The start mark at 0x80 and three padding values take 16 bytes, so the tools begin at
        // 0x90 and follow every 8 bytes.
        EXPECT_EQ(header->entries[i].dwPos, 0x90u + 8 * i);
        // The product id is the high half and the build the low half: product 1 with build 2 gives
        // 0x00010002.
        EXPECT_EQ(header->entries[i].dwCompId,
                  (std::uint32_t{tool.m_wProductId} << 16) | tool.m_wBuild);
        EXPECT_EQ(header->entries[i].dwCount, tool.m_dwCount);
    }
    // The end mark comes right after the last tool.
    EXPECT_EQ(header->dwRichPos, 0x90u + 8 * header->entries.size());
    EXPECT_EQ(header->dwChecksum, header->dwKey);
    // The key is itself a checksum over the 0x80 bytes before the signature and the decoded tools,
    // so it is computed again here from the file.
    EXPECT_EQ(header->dwKey, RichChecksum(ByteVector(m_file.begin(), m_file.begin() + 0x80), 0x80,
                                          sample.m_rich.m_tools));
}

TEST_F(DirectoryGroupWalk, RichSignatureWithAForgedKeyFailsItsChecksum) {
    CDirectorySample sample = DefaultDirectorySample();
    // The signature is encoded with this key instead of the computed checksum.
    sample.m_rich.m_dwKey = 0x12345678;
    Load(BuildDirectoryImage(sample));
    auto header = FindRichHeader(m_image.Reader());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dwKey, 0x12345678u);
    EXPECT_NE(header->dwChecksum, header->dwKey);
    // Decoding needs only the stored key, so the tools are all found even though the checksum
    // differs. A mismatch is reported through dwChecksum and doesn't drop the header.
    EXPECT_EQ(header->entries.size(), sample.m_rich.m_tools.size());
}

TEST_F(DirectoryGroupWalk, RichSignatureWithoutItsEndMarkIsNone) {
    CDirectorySample sample = DefaultDirectorySample();
    sample.m_rich.m_bRichMark = false;
    Load(BuildDirectoryImage(sample));
    EXPECT_FALSE(FindRichHeader(m_image.Reader()));
}

TEST_F(DirectoryGroupWalk, RichMarkWithoutItsStartMarkIsNone) {
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
    // Zero decodes to the key itself and not to the start mark, so the search back from the end
    // mark finds no beginning.
    builder.PokeU32(0x80, 0); // the XORed "DanS"
    Load(builder);
    EXPECT_FALSE(FindRichHeader(m_image.Reader()));
}
} // namespace

namespace {
// The tables list what the file holds of them and, past that, zeros the loader
// maps: of those both together list kMaxLoadConfigZeroPageEntries, the safe
// SEH table first.
TEST_F(DirectoryGroupWalk, TableCountsOfFFFFFFFFOverZerosShareTheZeroPageBudget) {
    CDirectorySample sample = DefaultDirectorySample();
    sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
    sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
    // The image claims almost 4 GiB while the file stays small, so the space behind the raw data
    // reads as zeros and the forged counts don't run into the end of the buffer.
    const ByteVector bytes = BuildDirectoryImage(sample).SetSizeOfImage(0xFFFFFFFF).Build();
    if (!FitsAddressSpace(bytes))
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    // The bytes are loaded here and not through Load, because their size in memory has to be
    // checked before the image is mapped.
    ASSERT_EQ(m_image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    // The entries up to the end of the raw data that holds each table.
    auto inFile = [this](std::uint32_t dwTable, std::uint32_t cbEntry) {
        // Gives the whole entries between a table's start and the end of its raw data: 0x40 bytes
        // hold 16 entries of 4 bytes.
        return static_cast<int>((m_image.FileBytesEnd(dwTable) - dwTable) / cbEntry);
    };
    std::vector<std::uint32_t> handlers;
    std::uint32_t dwTable = 0;
    WalkCut cut;
    const int nHandlers = GetSafeSehHandlers(m_image, handlers, dwTable, &cut);
    // The table's own handlers must lie in the raw data; otherwise the sum below would not tell
    // file entries from zeros.
    EXPECT_GE(inFile(dwTable, 4), static_cast<int>(sample.m_loadConfig.m_sehHandlers.size()));
    // The handler table uses up the whole allowance for zeros on top of its entries in the file.
    EXPECT_EQ(nHandlers,
              inFile(dwTable, 4) + static_cast<int>(walk_limits::kMaxLoadConfigZeroPageEntries));
    ASSERT_TRUE(cut);
    EXPECT_STREQ(cut->pszLimit, "kMaxLoadConfigZeroPageEntries");
    std::vector<CGuardFunction> functions;
    const int nFunctions = GetGuardCfFunctions(m_image, functions, &cut);
    // GetGuardCfFunctions doesn't return the table's address, so the position of the first
    // function stands in for it below.
    ASSERT_FALSE(functions.empty());
    EXPECT_GE(inFile(functions[0].dwPos, 4),
              static_cast<int>(sample.m_loadConfig.m_guardFunctions.size()));
    // Nothing is left of the shared allowance, so the guard walk stops at the end of the raw data.
    // The entry width comes from the image's guard flags, with 4 bytes if there are none.
    EXPECT_EQ(nFunctions, inFile(functions[0].dwPos,
                                 GuardCfEntrySize(GetLoadConfigGuardFlags(m_image).value_or(0))));
    ASSERT_TRUE(cut);
    EXPECT_STREQ(cut->pszLimit, "kMaxLoadConfigZeroPageEntries");
}
} // namespace
