/*
 * Builds a resource section as a three-level tree of types, names and languages, followed by data
 * entries, name strings and the items' data. CSectionWriter plans all directories in memory, then
 * assigns their offsets, and only then writes entries, because entries point forward to things not
 * yet written. Links within the tree are offsets from the section start, while data entries hold
 * RVAs, so the bytes fit only the RVA they were built for. Items must come grouped by type, and by
 * name within a type: a key that returns after a different one gets a second entry and directory.
 */
#include "ResourceBuilder.h"

#include <algorithm>
#include <map>

namespace {
constexpr std::uint32_t kDirectorySize = 16;
constexpr std::uint32_t kEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
// In an entry's first word this marks the offset of a name string rather than a numeric id; in the
// second, the offset of a subdirectory rather than of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;

bool IsNamed(const ResourceKey& key) {
    return std::holds_alternative<std::u16string>(key);
}

// A directory of entries, each a key and what it points at (filled in later).
struct CDirectory {
    // Parallel to targets: whatever reorders one must reorder the other.
    std::vector<ResourceKey> keys;
    std::vector<std::size_t> targets; // a directory's index, or an item's index for languages
    bool bLeaves = false;
    std::uint32_t dwOffset = 0;
};

class CSectionWriter {
public:
    CSectionWriter(std::uint32_t dwRva, const std::vector<CResourceItem>& items) : m_items(items) {
        m_layout.m_dwRva = dwRva;
    }

    // To be called once per writer, since it appends to the plan and moves the layout out at the
    // end. One item gives three directories of 16 + 8 bytes, so its data entry lies at 72 and the
    // names start at 88. A single name "AB" takes 6 bytes up to 94, and the data starts at 96.
    CResourceLayout Write() {
        Plan();
        std::uint32_t dwAt = 0;
        for (CDirectory& directory : m_directories) {
            directory.dwOffset = dwAt;
            dwAt += kDirectorySize + kEntrySize * static_cast<std::uint32_t>(directory.keys.size());
        }
        const std::uint32_t dwDataEntries = dwAt;
        dwAt += kDataEntrySize * static_cast<std::uint32_t>(m_items.size());
        // WriteEntry takes this by reference and moves it past each name it writes, so after the
        // loop it marks the end of the names.
        std::uint32_t dwNames = dwAt;
        for (const CDirectory& directory : m_directories)
            for (std::size_t i = 0; i < directory.keys.size(); ++i)
                WriteEntry(directory, i, dwDataEntries, dwNames);
        dwAt = static_cast<std::uint32_t>(AlignUp(dwNames, 4));
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const std::uint32_t dwEntry =
                dwDataEntries + kDataEntrySize * static_cast<std::uint32_t>(i);
            // The one address in the section that is an RVA and not an offset from the section
            // start.
            PutU32(m_layout.m_bytes, dwEntry, m_layout.m_dwRva + dwAt);
            PutU32(m_layout.m_bytes, dwEntry + 4,
                   static_cast<std::uint32_t>(m_items[i].data.size()));
            PutBytes(m_layout.m_bytes, dwAt, m_items[i].data);
            m_layout.m_dataEntryOffsets.push_back(dwEntry);
            m_layout.m_dataRvas.push_back(m_layout.m_dwRva + dwAt);
            dwAt = static_cast<std::uint32_t>(AlignUp(dwAt + m_items[i].data.size(), 4));
        }
        // Pads behind the last item's data. Without items no entry is written, and this alone
        // produces the 16 zero bytes of an empty root directory.
        if (m_layout.m_bytes.size() < dwAt)
            m_layout.m_bytes.resize(dwAt);
        return std::move(m_layout);
    }

private:
    // Root, then one directory per type, then one per name: breadth first.
    void Plan() {
        m_directories.push_back({});
        std::vector<std::pair<std::size_t, std::size_t>> names; // (type directory, first item)
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            // Compares with the latest key only, which is why equal types must be adjacent.
            if (m_directories[0].keys.empty() || m_directories[0].keys.back() != m_items[i].type) {
                m_directories[0].keys.push_back(m_items[i].type);
                m_directories[0].targets.push_back(m_directories.size());
                m_directories.push_back({});
            }
            const std::size_t nType = m_directories[0].targets.back();
            // Taken after the push_back above, which may move the directories; none is added while
            // the reference is in use.
            CDirectory& type = m_directories[nType];
            if (type.keys.empty() || type.keys.back() != m_items[i].name) {
                type.keys.push_back(m_items[i].name);
                type.targets.push_back(0); // set below, once all type directories exist
                names.emplace_back(nType, i);
            }
        }
        // For each type directory, how many targets are filled so far. The names were collected in
        // key order, so the nth visit to a type fills its nth target.
        std::map<std::size_t, std::size_t> nextName;
        for (auto [nType, nItem] : names) {
            CDirectory leaves;
            leaves.bLeaves = true;
            for (std::size_t i = nItem;
                 i < m_items.size() && m_items[i].type == m_items[nItem].type &&
                 m_items[i].name == m_items[nItem].name;
                 ++i) {
                leaves.keys.push_back(m_items[i].wLanguage);
                leaves.targets.push_back(i);
            }
            // The size before the push_back is the index the new directory is about to get.
            m_directories[nType].targets[nextName[nType]++] = m_directories.size();
            m_directories.push_back(std::move(leaves));
        }
        // Named entries come first in each directory, as the format asks.
        for (CDirectory& directory : m_directories) {
            std::vector<std::size_t> order(directory.keys.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Partitions indexes, not keys, so that targets can follow their keys. Being stable,
            // it keeps the given order within each group: 5, "A", 3 becomes "A", 5, 3, and ids are
            // not sorted.
            std::stable_partition(order.begin(), order.end(),
                                  [&](std::size_t i) { return IsNamed(directory.keys[i]); });
            CDirectory sorted = directory;
            for (std::size_t i = 0; i < order.size(); ++i) {
                sorted.keys[i] = directory.keys[order[i]];
                sorted.targets[i] = directory.targets[order[i]];
            }
            directory = std::move(sorted);
        }
    }

    void WriteEntry(const CDirectory& directory, std::size_t i, std::uint32_t dwDataEntries,
                    std::uint32_t& dwNames) {
        // The counts are written again with every entry, with the same values each time.
        std::uint16_t cNamed = 0;
        for (const ResourceKey& key : directory.keys)
            cNamed = static_cast<std::uint16_t>(cNamed + (IsNamed(key) ? 1 : 0));
        PutU16(m_layout.m_bytes, directory.dwOffset + 12, cNamed);
        PutU16(m_layout.m_bytes, directory.dwOffset + 14,
               static_cast<std::uint16_t>(directory.keys.size() - cNamed));
        const std::uint32_t dwEntry =
            directory.dwOffset + kDirectorySize + kEntrySize * static_cast<std::uint32_t>(i);
        if (IsNamed(directory.keys[i])) {
            PutU32(m_layout.m_bytes, dwEntry, kHighBit | dwNames);
            ByteVector name = CountedUtf16(std::get<std::u16string>(directory.keys[i]));
            // Every named entry gets its own copy of the string, even when two names are equal.
            PutBytes(m_layout.m_bytes, dwNames, name);
            dwNames += static_cast<std::uint32_t>(name.size());
        } else {
            PutU32(m_layout.m_bytes, dwEntry, std::get<std::uint16_t>(directory.keys[i]));
        }
        // Here bLeaves decides what a target index refers to: an item's data entry, or another
        // directory.
        const std::uint32_t dwTarget =
            directory.bLeaves
                ? dwDataEntries + kDataEntrySize * static_cast<std::uint32_t>(directory.targets[i])
                : kHighBit | m_directories[directory.targets[i]].dwOffset;
        PutU32(m_layout.m_bytes, dwEntry + 4, dwTarget);
    }

    // Only a reference, so the items must outlive the writer.
    const std::vector<CResourceItem>& m_items;
    std::vector<CDirectory> m_directories;
    CResourceLayout m_layout;
};
} // namespace

CResourceLayout BuildResourceSection(std::uint32_t dwRva, const std::vector<CResourceItem>& items) {
    return CSectionWriter(dwRva, items).Write();
}

CResourceLayout AddResourceSection(CPeBuilder& builder, std::uint32_t dwRva,
                                   const std::vector<CResourceItem>& items) {
    CResourceLayout layout = BuildResourceSection(dwRva, items);
    builder.AddSection(
        {.m_strName = ".rsrc", .m_dwVirtualAddress = dwRva, .m_data = layout.m_bytes});
    // The exact size of the tree and data, before any file alignment of the section.
    builder.SetDataDirectory(2, dwRva, static_cast<std::uint32_t>(layout.m_bytes.size()));
    return layout;
}

// Takes the bytes as they are, with no tree built or checked, so a test can place a malformed one.
void AddRawResourceSection(CPeBuilder& builder, std::uint32_t dwRva, ByteVector bytes) {
    // Read before the vector is moved from below.
    const auto cb = static_cast<std::uint32_t>(bytes.size());
    builder.AddSection(
        {.m_strName = ".rsrc", .m_dwVirtualAddress = dwRva, .m_data = std::move(bytes)});
    builder.SetDataDirectory(2, dwRva, cb);
}

// The length prefix counts UTF-16 units, not bytes, and no terminator follows: "AB" becomes 02 00
// 41 00 42 00.
ByteVector CountedUtf16(const std::u16string& text) {
    ByteVector bytes;
    PutU16(bytes, 0, static_cast<std::uint16_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        PutU16(bytes, 2 + 2 * i, static_cast<std::uint16_t>(text[i]));
    return bytes;
}

// Turns each char into one unit without decoding UTF-8, so it suits ASCII text only.
std::u16string Utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}
