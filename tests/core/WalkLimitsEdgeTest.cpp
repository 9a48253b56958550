// Every named limit at its edge: a directory that holds exactly as many
// entries as the limit is listed whole and says nothing of a cut; one entry
// more is listed as far as the limit and, where the walk reports cuts, says
// it was cut. A check written with > for >=, or with the limit one off,
// fails one of the two.

#include "ComBuilder.h"
#include "DebugBuilder.h"
#include "PeBuilder.h"
#include "ResourceBuilder.h"
#include "ResourceImages.h"

#include "document/PeDocument.h"
#include "image/BoundImportWalk.h"
#include "image/CertificateTable.h"
#include "image/DebugWalk.h"
#include "image/DelayImportWalk.h"
#include "image/LoadConfigWalk.h"
#include "image/PeImage.h"
#include "image/ResourceWalk.h"
#include "image/RichHeader.h"
#include "image/TlsWalk.h"
#include "image/WalkLimits.h"
#include "listctrl/CellCap.h"
#include "views/DirectoryText.h"
#include "views/PeListCtrl.h"
#include "views/ResourceContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr std::uint32_t kSectionRva = 0x2000;
constexpr std::uint32_t kHighBit = 0x80000000u;

// What one walk listed, and whether it said it was cut (none for a walk that
// reports no cuts).
struct CListed {
    std::uint64_t qwListed = 0;
    std::optional<bool> cut;
};

// An image whose one section at kSectionRva holds bytes, named by directory
// nDirectory with dwSize.
struct CImage {
    ByteVector bytes;
    CPeImage image;

    CImage(int nDirectory, ByteVector data, std::uint32_t dwSize, std::uint32_t dwSizeOfImage = 0) {
        CPeBuilder builder;
        builder.AddSection(
            {.m_strName = ".edge", .m_dwVirtualAddress = kSectionRva, .m_data = std::move(data)});
        builder.SetDataDirectory(nDirectory, kSectionRva, dwSize);
        if (dwSizeOfImage != 0)
            builder.SetSizeOfImage(dwSizeOfImage);
        bytes = builder.Build();
        EXPECT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    }
};

CListed Certificates(std::uint32_t n) {
    ByteVector table(8 * std::size_t{n});
    for (std::uint32_t i = 0; i < n; ++i) {
        PutU32(table, 8 * i, 8);
        PutU16(table, 8 * i + 4, 0x200);
        PutU16(table, 8 * i + 6, 2);
    }
    const CCertificateList list = WalkCertificates(table);
    return {list.vecEntries.size(), list.cut.has_value()};
}

CListed BoundImports(std::uint32_t n) {
    ByteVector bytes(8 * (std::size_t{n} + 1));
    for (std::uint32_t i = 0; i < n; ++i)
        PutU32(bytes, 8 * i, 1); // TimeDateStamp: a descriptor
    CImage image(11, bytes, static_cast<std::uint32_t>(bytes.size()));
    std::vector<CBoundImportEntry> entries;
    GetBoundImportEntries(image.image, entries);
    return {entries.size(), std::nullopt};
}

CListed DebugEntries(std::uint32_t n) {
    ByteVector bytes(28 * std::size_t{n});
    CImage image(6, bytes, static_cast<std::uint32_t>(bytes.size()));
    WalkCut cut;
    const std::int32_t nCount = GetDebugEntryCount(image.image, &cut);
    return {static_cast<std::uint64_t>(nCount), cut.has_value()};
}

CListed TlsCallbacks(std::uint32_t n) {
    // The directory, then the callbacks' addresses, ended by a zero.
    ByteVector bytes(24 + 4 * (std::size_t{n} + 1));
    PutU32(bytes, 12, 0x00400000 + kSectionRva + 24);
    for (std::uint32_t i = 0; i < n; ++i)
        PutU32(bytes, 24 + 4 * i, 0x00401000);
    CImage image(9, bytes, 24);
    std::vector<std::uint64_t> callbacks;
    WalkCut cut;
    GetTlsCallbacks(image.image, callbacks, &cut);
    return {callbacks.size(), cut.has_value()};
}

CListed DelayDescriptors(std::uint32_t n) {
    ByteVector bytes(32 * (std::size_t{n} + 1));
    for (std::uint32_t i = 0; i < n; ++i)
        PutU32(bytes, 32 * i, 1); // Attributes: RVAs; no thunk arrays
    CImage image(13, bytes, static_cast<std::uint32_t>(bytes.size()));
    DelayDescriptorList descriptors;
    WalkCut cut;
    GetDelayImportDescriptors(image.image, descriptors, &cut);
    return {descriptors.size(), cut.has_value()};
}

// Descriptors of cbDescriptor bytes whose thunks of both arrays together are
// n: each but the last 0x8000 in each array, put(bytes, at, names, addresses)
// writing a descriptor. Both runs of thunks follow the descriptors; each
// array starts as far before its run's end as it is long.
struct CThunkRows {
    ByteVector bytes;
    std::uint32_t dwDirectorySize = 0;
    std::uint32_t cDescriptors = 0;
};
constexpr std::uint32_t kThunksPerArray = 0x8000;
template <typename Put>
CThunkRows ThunkRowsImage(std::uint32_t n, std::uint32_t cbDescriptor, Put put) {
    CThunkRows rows;
    rows.cDescriptors = (n + 2 * kThunksPerArray - 1) / (2 * kThunksPerArray);
    rows.dwDirectorySize = cbDescriptor * (rows.cDescriptors + 1);
    const std::uint32_t dwRun = rows.dwDirectorySize;
    const std::uint32_t dwSecondRun = dwRun + 4 * (kThunksPerArray + 1);
    rows.bytes.resize(dwSecondRun + 4 * (kThunksPerArray + 1));
    std::uint32_t cLeft = n;
    for (std::uint32_t i = 0; i < rows.cDescriptors; ++i) {
        const std::uint32_t cThunks = std::min(cLeft, 2 * kThunksPerArray);
        const std::uint32_t cNames = cThunks / 2;
        put(rows.bytes, cbDescriptor * i, kSectionRva + dwRun + 4 * (kThunksPerArray - cNames),
            kSectionRva + dwSecondRun + 4 * (kThunksPerArray - (cThunks - cNames)));
        cLeft -= cThunks;
    }
    for (std::uint32_t i = 0; i < kThunksPerArray; ++i) {
        PutU32(rows.bytes, dwRun + 4 * i, 0x80000001);
        PutU32(rows.bytes, dwSecondRun + 4 * i, 0x80000001);
    }
    return rows;
}

// The rows the listed descriptors hold: all of n, or 0x10000 for each listed.
std::uint64_t RowsListed(std::uint32_t n, const CThunkRows& rows, std::size_t cListed) {
    return cListed == rows.cDescriptors ? n : std::uint64_t{2} * kThunksPerArray * cListed;
}

CListed DelayThunkRows(std::uint32_t n) {
    const CThunkRows rows = ThunkRowsImage(n, 32,
                                           [](ByteVector& bytes, std::uint32_t dwAt,
                                              std::uint32_t dwNames, std::uint32_t dwAddresses) {
                                               PutU32(bytes, dwAt, 1); // RVAs, not addresses
                                               PutU32(bytes, dwAt + 12, dwAddresses);
                                               PutU32(bytes, dwAt + 16, dwNames);
                                           });
    CImage image(13, rows.bytes, rows.dwDirectorySize);
    DelayDescriptorList descriptors;
    WalkCut cut;
    GetDelayImportDescriptors(image.image, descriptors, &cut);
    return {RowsListed(n, rows, descriptors.size()), cut.has_value()};
}

CListed ImportThunkRows(std::uint32_t n) {
    const CThunkRows rows =
        ThunkRowsImage(n, 20,
                       [](ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwNames,
                          std::uint32_t dwAddresses) {
                           PutU32(bytes, dwAt, dwNames);
                           PutU32(bytes, dwAt + 12, kSectionRva); // a Name: a descriptor
                           PutU32(bytes, dwAt + 16, dwAddresses);
                       });
    CImage image(1, rows.bytes, rows.dwDirectorySize);
    ImportDescriptorList descriptors;
    WalkCut cut;
    image.image.GetImportDescriptors(descriptors, &cut);
    return {RowsListed(n, rows, descriptors.size()), cut.has_value()};
}

// A thunk array of n entries by ordinal, ended by a zero.
CListed Thunks(std::uint32_t n) {
    ByteVector bytes(4 * (std::size_t{n} + 1));
    for (std::uint32_t i = 0; i < n; ++i)
        PutU32(bytes, 4 * i, 0x80000001);
    CImage array(12, bytes, 4);
    std::vector<std::uint64_t> values;
    WalkCut cut;
    array.image.GetThunkValues(kSectionRva, values, &cut);
    return {values.size(), cut.has_value()};
}

CListed ImportDescriptors(std::uint32_t n) {
    ByteVector bytes(20 * (std::size_t{n} + 1));
    for (std::uint32_t i = 0; i < n; ++i)
        PutU32(bytes, 20 * i + 12, kSectionRva); // a Name: a descriptor
    CImage image(1, bytes, static_cast<std::uint32_t>(bytes.size()));
    ImportDescriptorList descriptors;
    WalkCut cut;
    image.image.GetImportDescriptors(descriptors, &cut);
    return {descriptors.size(), cut.has_value()};
}

// An export directory whose count field claims n entries of the array in
// arrayField, which lies in zero-filled pages large enough for them.
CListed ExportArray(std::uint32_t n, std::uint32_t dwCountField, std::uint32_t dwArrayField,
                    bool bNames) {
    ByteVector bytes(40);
    PutU32(bytes, dwCountField, n);
    PutU32(bytes, dwArrayField, kSectionRva + 0x1000);
    CImage image(0, bytes, 40, kSectionRva + 0x1000 + 4 * (n + 1));
    std::vector<std::uint32_t> rvas;
    WalkCut cut;
    if (bNames)
        image.image.GetExportNameRvas(rvas, &cut);
    else
        image.image.GetExportFunctionRvas(rvas, &cut);
    return {rvas.size(), cut.has_value()};
}
CListed ExportFunctions(std::uint32_t n) {
    return ExportArray(n, 20, 28, false);
}
CListed ExportNames(std::uint32_t n) {
    return ExportArray(n, 24, 32, true);
}

// A chain of n blocks of no entries, ended by the directory's size.
CListed RelocationBlocks(std::uint32_t n) {
    ByteVector bytes(8 * std::size_t{n});
    for (std::uint32_t i = 0; i < n; ++i) {
        PutU32(bytes, 8 * i, 0x1000);
        PutU32(bytes, 8 * i + 4, 8);
    }
    CImage image(5, bytes, static_cast<std::uint32_t>(bytes.size()));
    RelocationBlockList blocks;
    WalkCut cut;
    image.image.GetRelocationBlocks(blocks, &cut);
    return {blocks.size(), cut.has_value()};
}

// One block whose SizeOfBlock claims n entries.
CListed RelocationEntries(std::uint32_t n) {
    ByteVector bytes(8 + 2 * std::size_t{n});
    PutU32(bytes, 0, 0x1000);
    PutU32(bytes, 4, 8 + 2 * n);
    CImage image(5, bytes, static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint16_t> offsets;
    std::vector<std::uint16_t> types;
    WalkCut cut;
    image.image.SplitRelocationEntries(kSectionRva, offsets, types, &cut);
    return {offsets.size(), cut.has_value()};
}

constexpr std::uint32_t kLoadConfigSize = 0x5C;
constexpr std::uint32_t kImageBase = 0x00400000;

// What the table of the load configuration in image lists, and whether it says
// it was cut.
CListed ListLoadConfigTable(const CPeImage& image, bool bGuard) {
    WalkCut cut;
    std::size_t cListed = 0;
    if (bGuard) {
        std::vector<CGuardFunction> functions;
        GetGuardCfFunctions(image, functions, &cut);
        cListed = functions.size();
    } else {
        std::vector<std::uint32_t> handlers;
        std::uint32_t dwTable = 0;
        GetSafeSehHandlers(image, handlers, dwTable, &cut);
        cListed = handlers.size();
    }
    return {cListed, cut.has_value()};
}

// A load configuration whose count at dwCountField claims n entries of the
// table at dwTableField, which the file holds whole right behind it.
CListed LoadConfigTable(std::uint32_t n, std::uint32_t dwTableField, std::uint32_t dwCountField,
                        bool bGuard) {
    ByteVector bytes(0x1000 + 4 * (std::size_t{n} + 1));
    PutU32(bytes, 0, kLoadConfigSize);
    PutU32(bytes, dwTableField, kImageBase + kSectionRva + 0x1000);
    PutU32(bytes, dwCountField, n);
    CImage image(10, bytes, kLoadConfigSize);
    return ListLoadConfigTable(image.image, bGuard);
}

// Both tables in the zero-filled pages, n entries between them, the safe SEH
// table half of them: what both list together. The Guard CF table says
// whether it was cut, as it takes what the safe SEH table left.
CListed LoadConfigZeroPages(std::uint32_t n) {
    const std::uint32_t cSafeSeh = n / 2;
    ByteVector bytes(kLoadConfigSize);
    PutU32(bytes, 0, kLoadConfigSize);
    PutU32(bytes, 0x40, kImageBase + 0x100000);
    PutU32(bytes, 0x44, cSafeSeh);
    PutU32(bytes, 0x50, kImageBase + 0x100000 + 4 * cSafeSeh);
    PutU32(bytes, 0x54, n - cSafeSeh);
    CImage image(10, bytes, kLoadConfigSize, 0x100000 + 4 * (n + 1));
    const CListed safeSeh = ListLoadConfigTable(image.image, false);
    EXPECT_EQ(safeSeh.qwListed, cSafeSeh);
    EXPECT_EQ(safeSeh.cut, std::optional<bool>(false));
    const CListed guard = ListLoadConfigTable(image.image, true);
    return {safeSeh.qwListed + guard.qwListed, guard.cut};
}

// A bound import descriptor at the end of its section's raw data, whose n
// forwarder refs lie in the zero-filled pages behind it: the refs listed.
CListed BoundImportZeroPages(std::uint32_t n) {
    constexpr std::uint32_t kRawSize = 0x200;
    ByteVector bytes(kRawSize);
    PutU32(bytes, kRawSize - 8, 1); // TimeDateStamp
    PutU16(bytes, kRawSize - 2, static_cast<std::uint16_t>(n));
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".edge", .m_dwVirtualAddress = kSectionRva, .m_data = std::move(bytes)});
    builder.SetDataDirectory(11, kSectionRva + kRawSize - 8, 8);
    builder.SetSizeOfImage(kSectionRva + 0x10000 + 8 * n);
    const ByteVector file = builder.Build();
    CPeImage image;
    EXPECT_EQ(image.LoadFileBytes(file.data(), file.size()), 0);
    std::vector<CBoundImportEntry> entries;
    WalkCut cut;
    GetBoundImportEntries(image, entries, &cut);
    return {entries.empty() ? 0 : entries.size() - 1, cut.has_value()};
}

CListed SafeSehHandlers(std::uint32_t n) {
    return LoadConfigTable(n, 0x40, 0x44, false);
}
CListed GuardCfFunctions(std::uint32_t n) {
    return LoadConfigTable(n, 0x50, 0x54, true);
}

// The root's entries, the root itself counted, all naming one data entry.
CListed ResourceNodes(std::uint32_t n) {
    const std::uint32_t cEntries = n - 1;
    ByteVector bytes(16 + 8 * std::size_t{cEntries} + 16);
    // Named and id entries together: each count is 16 bits wide.
    const std::uint32_t cIds = std::min<std::uint32_t>(cEntries, 0xFFFF);
    PutU16(bytes, 12, static_cast<std::uint16_t>(cEntries - cIds));
    PutU16(bytes, 14, static_cast<std::uint16_t>(cIds));
    for (std::uint32_t i = 0; i < cEntries; ++i) {
        PutU32(bytes, 16 + 8 * i, i & 0xFFFF);
        PutU32(bytes, 20 + 8 * i, 16 + 8 * cEntries);
    }
    CImage image(2, bytes, static_cast<std::uint32_t>(bytes.size()));
    const CResourceTree& tree = image.image.GetResourceTree();
    return {tree.vecNodes.size(), tree.cut.has_value()};
}

// Raw-data languages, each naming 4 KiB of its own in the zero-filled pages:
// n bytes of them in all. The content listed: that many bytes.
CListed ResourceZeroPages(std::uint32_t n) {
    const std::uint32_t cEntries = n / 0x1000;
    const std::uint32_t dwData = 16 + 8 * cEntries;
    ByteVector bytes(dwData + 16 * std::size_t{cEntries});
    PutU16(bytes, 14, static_cast<std::uint16_t>(cEntries));
    for (std::uint32_t i = 0; i < cEntries; ++i) {
        PutU32(bytes, 16 + 8 * i, i);
        PutU32(bytes, 20 + 8 * i, dwData + 16 * i);
        PutU32(bytes, dwData + 16 * i, 0x100000 + 0x1000 * i);
        PutU32(bytes, dwData + 16 * i + 4, 0x1000);
    }
    CImage image(2, bytes, static_cast<std::uint32_t>(bytes.size()), 0x100000 + n);
    const CResourceTree& tree = image.image.GetResourceTree();
    std::uint64_t qwShown = 0;
    for (const CResourceNode& node : tree.vecNodes)
        if (!node.IsDirectory() && !node.bContentCut)
            qwShown += 0x1000;
    return {qwShown, tree.contentCut.has_value()};
}

// A name of n units: its text, and whether it ends in the cut mark.
CListed ResourceNameUnits(std::uint32_t n) {
    ByteVector bytes(2 + 2 * std::size_t{n});
    PutU16(bytes, 0, static_cast<std::uint16_t>(n));
    for (std::uint32_t i = 0; i < n; ++i)
        PutU16(bytes, 2 + 2 * i, 'n');
    CImage image(2, bytes, static_cast<std::uint32_t>(bytes.size()));
    const CResourceRange range{kSectionRva, kSectionRva + static_cast<std::uint32_t>(bytes.size())};
    std::string strName = ResourceNameText(image.image, range, kHighBit | 0).value_or("");
    const bool bCut = strName.ends_with(kCellCutMark);
    if (bCut)
        strName.resize(strName.size() - kCellCutMark.size());
    return {strName.size(), bCut};
}

// A manifest of n lines.
CListed ManifestLines(std::uint32_t n) {
    ByteVector bytes;
    for (std::uint32_t i = 0; i < n; ++i)
        bytes.insert(bytes.end(), {'a', '\n'});
    CImage image(2, ByteVector(16), 16);
    const CResourceContent content =
        DecodeManifest(image.image, CResourceBytes{kSectionRva, {bytes.data(), bytes.size()}});
    return {content.vecRows.size(), content.cut.has_value()};
}

// n rows of 16 bytes as a hex dump; its notice says the preview was cut.
CListed DumpRows(std::uint32_t n) {
    const ByteVector bytes(16 * std::size_t{n}, 0x41);
    CImage image(2, ByteVector(16), 16);
    const CResourceContent content =
        DecodeHexDump(image.image, CResourceBytes{kSectionRva, {bytes.data(), bytes.size()}});
    return {content.vecRows.size(), !content.strNotice.empty()};
}

// --- the names' budget of a directory -------------------------------------

// Lengths of names that add up to n bytes, of 4 KiB each and one for the rest:
// first those that add up to the budget (all of n when it is no more), then
// those past it. Each group is one descriptor's: its DLL name, then its
// thunks' names.
using NameGroup = std::vector<std::uint32_t>;
std::vector<NameGroup> NameGroups(std::uint32_t n) {
    auto split = [](std::uint32_t cb) {
        NameGroup lengths;
        for (; cb > 0; cb -= lengths.back())
            lengths.push_back(std::min<std::uint32_t>(cb, 0x1000));
        return lengths;
    };
    std::vector<NameGroup> groups{split(std::min(n, walk_limits::kMaxNameBytesInDirectory))};
    if (n > walk_limits::kMaxNameBytesInDirectory)
        groups.push_back(split(n - walk_limits::kMaxNameBytesInDirectory));
    return groups;
}

// Bytes from dwStart on holding one hint/name record for each length of
// groups, its name that many 'n'. The RVA of each length's record.
std::map<std::uint32_t, std::uint32_t> PutNameRecords(ByteVector& bytes,
                                                      const std::vector<NameGroup>& groups) {
    std::map<std::uint32_t, std::uint32_t> records;
    for (const NameGroup& group : groups)
        for (const std::uint32_t cch : group)
            if (!records.contains(cch)) {
                records[cch] = kSectionRva + static_cast<std::uint32_t>(bytes.size());
                bytes.resize(bytes.size() + 2 + cch + 2, 0);
                std::fill_n(bytes.end() - 2 - static_cast<std::ptrdiff_t>(cch), cch, 'n');
            }
    return records;
}

// Appends a zero-terminated array of the records' RVAs for lengths.
std::uint32_t PutThunks(ByteVector& bytes, const std::map<std::uint32_t, std::uint32_t>& records,
                        NameGroup::const_iterator first, NameGroup::const_iterator last) {
    const auto dwArray = kSectionRva + static_cast<std::uint32_t>(bytes.size());
    for (; first != last; ++first) {
        bytes.resize(bytes.size() + 4);
        PutU32(bytes, bytes.size() - 4, records.at(*first));
    }
    bytes.resize(bytes.size() + 4);
    return dwArray;
}

// The name bytes of the first cListed names of lengths.
std::uint64_t NameBytes(const std::vector<std::uint32_t>& lengths, std::size_t cListed) {
    std::uint64_t qwBytes = 0;
    for (std::size_t i = 0; i < cListed && i < lengths.size(); ++i)
        qwBytes += lengths[i];
    return qwBytes;
}

// One import descriptor for all groups: the first name its DLL's, the others
// its name table's. The names listed: the DLL's and the thunk list's.
CListed ImportNameBytes(std::uint32_t n) {
    const std::vector<NameGroup> groups = NameGroups(n);
    NameGroup lengths;
    for (const NameGroup& group : groups)
        lengths.insert(lengths.end(), group.begin(), group.end());
    ByteVector bytes(40);
    const auto records = PutNameRecords(bytes, groups);
    const std::uint32_t dwThunks = PutThunks(bytes, records, lengths.begin() + 1, lengths.end());
    PutU32(bytes, 0, dwThunks);                    // OriginalFirstThunk
    PutU32(bytes, 12, records.at(lengths[0]) + 2); // Name; FirstThunk 0
    CImage image(1, bytes, 40);
    ImportDescriptorList descriptors;
    WalkCut descriptorsCut;
    image.image.GetImportDescriptors(descriptors, &descriptorsCut);
    std::vector<std::uint64_t> thunks;
    WalkCut thunksCut;
    if (!descriptors.empty())
        image.image.GetImportThunkValues(0, dwThunks, thunks, &thunksCut);
    return {descriptors.empty() ? 0 : NameBytes(lengths, 1 + thunks.size()),
            descriptorsCut.has_value() || thunksCut.has_value()};
}

// A delay-load descriptor for each group, its name table beside no address
// table, so that each name is shown once. The names of those listed.
CListed DelayNameBytes(std::uint32_t n) {
    const std::vector<NameGroup> groups = NameGroups(n);
    ByteVector bytes(32 * (groups.size() + 1));
    const auto records = PutNameRecords(bytes, groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        PutU32(bytes, 32 * i, 1); // RVAs
        PutU32(bytes, 32 * i + 4, records.at(groups[i][0]) + 2);
        PutU32(bytes, 32 * i + 16,
               PutThunks(bytes, records, groups[i].begin() + 1, groups[i].end()));
    }
    CImage image(13, bytes, static_cast<std::uint32_t>(32 * (groups.size() + 1)));
    DelayDescriptorList descriptors;
    WalkCut cut;
    GetDelayImportDescriptors(image.image, descriptors, &cut);
    std::uint64_t qwListed = 0;
    for (std::size_t i = 0; i < descriptors.size(); ++i)
        qwListed += NameBytes(groups[i], groups[i].size());
    return {qwListed, cut.has_value()};
}

// A field list over a built image.
struct CListedImage {
    ByteVector bytes;
    CPeDocument document;
    CPeListCtrl list{document};

    explicit CListedImage(const CPeBuilder& builder) : bytes(builder.Build()) {
        EXPECT_EQ(document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
    }
    std::string Cell(int nRow, int nColumn) const {
        return std::string(list.CellText(nRow, nColumn));
    }
    // Whether the list ends in a row past the nRows the view counted.
    bool EndsInCutRow(int nRows) const { return list.RowCount() > nRows; }
};

// An export directory of one function per name, each named once, in the
// function list: the names it shows.
CListed ExportNameBytes(std::uint32_t n) {
    std::vector<std::uint32_t> lengths;
    for (const NameGroup& group : NameGroups(n))
        lengths.insert(lengths.end(), group.begin(), group.end());
    const auto c = static_cast<std::uint32_t>(lengths.size());
    ByteVector bytes(40 + 10 * std::size_t{c});
    PutU32(bytes, 20, c);
    PutU32(bytes, 24, c);
    PutU32(bytes, 28, kSectionRva + 40);
    PutU32(bytes, 32, kSectionRva + 40 + 4 * c);
    PutU32(bytes, 36, kSectionRva + 40 + 8 * c);
    const auto records = PutNameRecords(bytes, {lengths});
    for (std::uint32_t i = 0; i < c; ++i) {
        PutU32(bytes, 40 + 4 * i, kSectionRva);
        PutU32(bytes, 40 + 4 * c + 4 * i, records.at(lengths[i]) + 2);
        PutU16(bytes, 40 + 8 * c + 2 * i, static_cast<std::uint16_t>(i));
    }
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".edge", .m_dwVirtualAddress = kSectionRva, .m_data = std::move(bytes)});
    builder.SetDataDirectory(0, kSectionRva, 40);
    CListedImage image(builder);
    const int nRows = image.list.ShowDetailList(NodeKind::ExportDirectory, 0, 0);
    std::uint64_t qwListed = 0;
    for (int i = 0; i < nRows; ++i)
        qwListed += image.Cell(i, 4).size();
    return {qwListed, image.EndsInCutRow(nRows)};
}

// A bound import descriptor for each name, no forwarder refs, the names
// behind the descriptors: the names of those listed.
CListed BoundImportNameBytes(std::uint32_t n) {
    std::vector<std::uint32_t> lengths;
    for (const NameGroup& group : NameGroups(n))
        lengths.insert(lengths.end(), group.begin(), group.end());
    ByteVector bytes(8 * (lengths.size() + 1));
    const auto records = PutNameRecords(bytes, {lengths});
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        PutU32(bytes, 8 * i, 1); // TimeDateStamp
        PutU16(bytes, 8 * i + 4,
               static_cast<std::uint16_t>(records.at(lengths[i]) + 2 - kSectionRva));
    }
    CImage image(11, bytes, static_cast<std::uint32_t>(8 * (lengths.size() + 1)));
    std::vector<CBoundImportEntry> entries;
    WalkCut cut;
    GetBoundImportEntries(image.image, entries, &cut);
    return {NameBytes(lengths, entries.size()), cut.has_value()};
}

// --- limits the views apply ------------------------------------------------

// A metadata root of n streams: those its list shows.
CListed MetadataStreams(std::uint32_t n) {
    CComSpec spec;
    spec.streams.assign(n, {"#s", 0});
    CPeBuilder builder;
    AddComSection(builder, kSectionRva, spec);
    CListedImage image(builder);
    const int nRows = image.list.ShowDetailList(NodeKind::ComDescriptor, 0, 0);
    // The root's five fields, the version, Flags and Streams, then three per stream.
    return {static_cast<std::uint64_t>(std::max(nRows - 8, 0) / 3), image.EndsInCutRow(nRows)};
}

// A text cell: its bytes without the cut mark, and whether it had one.
CListed CellBytes(std::string strText) {
    const bool bCut = strText.ends_with(kCutTextMark);
    if (bCut)
        strText.resize(strText.size() - std::string_view(kCutTextMark).size());
    return {strText.size(), bCut};
}

// A metadata root whose Length is n, over n bytes of version text with no
// zero among them: the text its list shows.
CListed MetadataVersionLength(std::uint32_t n) {
    ByteVector bytes(72 + 16 + std::size_t{n} + 4);
    PutU32(bytes, 0, 72);               // cb
    PutU32(bytes, 8, kSectionRva + 72); // MetaData's RVA
    PutU32(bytes, 12, 16 + n + 4);      // and size
    PutU32(bytes, 72, 0x424A5342);      // "BSJB"
    PutU32(bytes, 72 + 12, n);          // Length
    std::fill_n(bytes.begin() + 72 + 16, n, 'v');
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".edge", .m_dwVirtualAddress = kSectionRva, .m_data = std::move(bytes)});
    builder.SetDataDirectory(14, kSectionRva, 72);
    CListedImage image(builder);
    const int nRows = image.list.ShowDetailList(NodeKind::ComDescriptor, 0, 0);
    EXPECT_GT(nRows, 5);
    return nRows > 5 ? CellBytes(image.Cell(5, 3)) : CListed{};
}

// A CodeView record whose PDB path is n bytes long: the path the debug
// entry's view shows.
CListed PdbPathLength(std::uint32_t n) {
    const CDebugDirectory directory = BuildDebugDirectory(
        {{.m_dwType = 2, .m_data = RsdsRecord(GuidBytes{}, 1, std::string(n, 'p'))}}, kSectionRva);
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".edge", .m_dwVirtualAddress = kSectionRva, .m_data = directory.m_bytes});
    builder.SetDataDirectory(6, kSectionRva, directory.m_dwEntriesSize);
    CListedImage image(builder);
    const int nRows = image.list.ShowView(NodeKind::DebugDirectory, 0);
    for (int i = 0; i < nRows; ++i)
        if (image.Cell(i, 2) == "CHAR   PdbFileName[]")
            return CellBytes(image.Cell(i, 3));
    ADD_FAILURE() << "no path row";
    return {};
}

// Cells hold the cap's bytes and no more; a longer text ends in the cut
// mark, cut before a UTF-8 sequence the cap would split.
TEST(CellCap, TextsUpToTheCapStayAndLongerOnesEndInTheMark) {
    std::string strOwned;
    const std::string strAt(kMaxCellBytes, 'a');
    EXPECT_EQ(CapCellText(strAt, strOwned), strAt);
    const std::string strPast(kMaxCellBytes + 1, 'a');
    EXPECT_EQ(CapCellText(strPast, strOwned), strAt + std::string(kCellCutMark));
    // "中" is three bytes; the cap falls after its first.
    std::string strSplit(kMaxCellBytes - 1, 'a');
    strSplit += "中";
    EXPECT_EQ(CapCellText(strSplit, strOwned),
              std::string(kMaxCellBytes - 1, 'a') + std::string(kCellCutMark));
    std::string strInPlace = strPast;
    CapCellText(strInPlace);
    EXPECT_EQ(strInPlace, strAt + std::string(kCellCutMark));
}

// The certificate table is kept whole up to its limit and not at all past it:
// the loader never maps it, so only what the file holds, read at once.
TEST(CertificateTableSize, KeptUpToTheLimitAndDroppedPastIt) {
    for (const std::uint32_t cb :
         {walk_limits::kMaxCertificateTableSize, walk_limits::kMaxCertificateTableSize + 8}) {
        SCOPED_TRACE(cb);
        ByteVector table(cb);
        PutU32(table, 0, cb);
        PutU16(table, 4, 0x200);
        PutU16(table, 6, 2);
        CPeBuilder builder;
        builder.AddSection(
            {.m_strName = ".text", .m_dwVirtualAddress = kSectionRva, .m_data = ByteVector(16)});
        const ByteVector bytes = AppendCertificateTable(builder, table);
        CPeImage image;
        ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
        EXPECT_EQ(image.GetCertificateTable().size(),
                  cb <= walk_limits::kMaxCertificateTableSize ? cb : 0u);
    }
}

struct CLimitCase {
    const char* pszName;
    std::uint64_t qwLimit;
    std::function<CListed(std::uint32_t)> fnListFor;
    std::uint32_t dwStep = 1; // what one entry more adds
};

void PrintTo(const CLimitCase& limit, std::ostream* pOut) {
    *pOut << limit.pszName;
}

class WalkLimitEdge : public testing::TestWithParam<CLimitCase> {};

TEST_P(WalkLimitEdge, AtTheLimitAllIsListedAndOnePastItIsCut) {
    const CLimitCase& limit = GetParam();
    const auto n = static_cast<std::uint32_t>(limit.qwLimit);
    const CListed at = limit.fnListFor(n);
    EXPECT_EQ(at.qwListed, limit.qwLimit);
    if (at.cut) {
        EXPECT_FALSE(*at.cut);
    }
    const CListed past = limit.fnListFor(n + limit.dwStep);
    EXPECT_EQ(past.qwListed, limit.qwLimit);
    if (past.cut) {
        EXPECT_TRUE(*past.cut);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WalkLimitEdge,
    testing::Values(
        CLimitCase{"kMaxCertificates", walk_limits::kMaxCertificates, Certificates},
        CLimitCase{"kMaxThunks", walk_limits::kMaxThunks, Thunks},
        CLimitCase{"kMaxImportDescriptors", walk_limits::kMaxImportDescriptors, ImportDescriptors},
        CLimitCase{"kMaxImportThunksInDirectory", walk_limits::kMaxImportThunksInDirectory,
                   ImportThunkRows},
        CLimitCase{"kMaxExportFunctions", walk_limits::kMaxExportFunctions, ExportFunctions},
        CLimitCase{"kMaxExportNames", walk_limits::kMaxExportNames, ExportNames},
        CLimitCase{"kMaxRelocationBlocks", walk_limits::kMaxRelocationBlocks, RelocationBlocks},
        CLimitCase{"kMaxRelocationEntries", walk_limits::kMaxRelocationEntries, RelocationEntries},
        CLimitCase{"kMaxSafeSehHandlers", walk_limits::kMaxSafeSehHandlers, SafeSehHandlers},
        CLimitCase{"kMaxGuardCfFunctions", walk_limits::kMaxGuardCfFunctions, GuardCfFunctions},
        CLimitCase{"kMaxLoadConfigZeroPageEntries", walk_limits::kMaxLoadConfigZeroPageEntries,
                   LoadConfigZeroPages},
        CLimitCase{"kMaxBoundImportEntries", walk_limits::kMaxBoundImportEntries, BoundImports},
        CLimitCase{"kMaxBoundImportZeroPageEntries", walk_limits::kMaxBoundImportZeroPageEntries,
                   BoundImportZeroPages},
        CLimitCase{"kMaxDebugEntries", walk_limits::kMaxDebugEntries, DebugEntries},
        CLimitCase{"kMaxTlsCallbacks", walk_limits::kMaxTlsCallbacks, TlsCallbacks},
        CLimitCase{"kMaxDelayImportDescriptors", walk_limits::kMaxDelayImportDescriptors,
                   DelayDescriptors},
        CLimitCase{"kMaxDelayImportThunksInDirectory",
                   walk_limits::kMaxDelayImportThunksInDirectory, DelayThunkRows},
        CLimitCase{"kMaxResourceEntries", walk_limits::kMaxResourceEntries, ResourceNodes},
        CLimitCase{"kMaxResourceZeroPageBytes", walk_limits::kMaxResourceZeroPageBytes,
                   ResourceZeroPages, 0x1000},
        CLimitCase{"kMaxResourceNameUnits", walk_limits::kMaxResourceNameUnits, ResourceNameUnits},
        CLimitCase{"kMaxResourceTextRows", walk_limits::kMaxResourceTextRows, ManifestLines},
        CLimitCase{"kMaxResourceDumpRows", walk_limits::kMaxResourceDumpRows, DumpRows},
        CLimitCase{"kMaxNameBytesInDirectoryOfImports", walk_limits::kMaxNameBytesInDirectory,
                   ImportNameBytes},
        CLimitCase{"kMaxNameBytesInDirectoryOfDelayImports", walk_limits::kMaxNameBytesInDirectory,
                   DelayNameBytes},
        CLimitCase{"kMaxNameBytesInDirectoryOfExports", walk_limits::kMaxNameBytesInDirectory,
                   ExportNameBytes},
        CLimitCase{"kMaxNameBytesInDirectoryOfBoundImports", walk_limits::kMaxNameBytesInDirectory,
                   BoundImportNameBytes},
        CLimitCase{"kMaxMetadataStreams", walk_limits::kMaxMetadataStreams, MetadataStreams},
        CLimitCase{"kMaxMetadataVersionLength", walk_limits::kMaxMetadataVersionLength,
                   MetadataVersionLength},
        CLimitCase{"kMaxPdbPathLength", walk_limits::kMaxPdbPathLength, PdbPathLength}),
    [](const testing::TestParamInfo<CLimitCase>& caseInfo) {
        return std::string(caseInfo.param.pszName);
    });

// The Rich signature is searched for kMaxRichHeaderSearch bytes behind the DOS
// header: a mark whose key ends there is found, one a word further is not.
TEST(RichHeaderSearchEdge, AMarkEndingAtTheLimitIsFoundAndOneWordPastItIsNot) {
    constexpr std::uint32_t kKey = 0x1234ABCD;
    for (const std::uint32_t cbSearched :
         {walk_limits::kMaxRichHeaderSearch, walk_limits::kMaxRichHeaderSearch + 4}) {
        SCOPED_TRACE(cbSearched);
        const std::uint32_t dwKeyEnd = pe::rich::kSearchStart + cbSearched;
        CPeBuilder builder;
        builder.SetLfanew(static_cast<std::int32_t>(dwKeyEnd + 0x1000))
            .PokeU32(pe::rich::kSearchStart, pe::rich::kDansMark ^ kKey)
            .PokeU32(dwKeyEnd - 8, pe::rich::kRichMark)
            .PokeU32(dwKeyEnd - 4, kKey);
        const ByteVector bytes = builder.Build();
        CPeImage image;
        ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
        const auto header = FindRichHeader(image.Reader());
        if (cbSearched <= walk_limits::kMaxRichHeaderSearch) {
            ASSERT_TRUE(header);
            EXPECT_EQ(header->dwDansPos, pe::rich::kSearchStart);
            EXPECT_EQ(header->dwRichPos, dwKeyEnd - 8);
            EXPECT_EQ(header->dwKey, kKey);
        } else {
            EXPECT_FALSE(header);
        }
    }
}
} // namespace
