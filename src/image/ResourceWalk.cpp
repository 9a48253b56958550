#include "image/ResourceWalk.h"

#include "cmn/Utf16Text.h"
#include "image/DirectoryEntry.h"
#include "image/WalkLimits.h"

#include <algorithm>
#include <map>
#include <unordered_map>

using namespace pe;

namespace {
// What a data entry's content costs of kMaxResourceZeroPageBytes: its bytes
// that no section's raw data fills, but no more than the hex preview shows.
constexpr std::uint64_t kContentChargeBytes = 0x1000;

// Where the bytes the file fills end for a run that starts at qwRva: past
// that the loader maps zeros, which the file does not pay for.
std::uint64_t FileBackedEnd(const CPeImage& image, std::uint64_t qwRva) {
    return image.FileBytesEnd(qwRva);
}

// The bytes of [qwStart, qwEnd) in zero-filled pages.
std::uint64_t ZeroPageBytes(const CPeImage& image, std::uint64_t qwStart, std::uint64_t qwEnd) {
    const std::uint64_t qwFilled = FileBackedEnd(image, qwStart);
    return qwFilled >= qwEnd ? 0 : qwEnd - std::max(qwFilled, qwStart);
}

// The section that holds the root bounds every offset; an image whose root
// lies in no section (the headers, a builder's bare image) takes the
// directory's own Size.
CResourceRange ResourceRange(const CPeImage& image, std::uint32_t dwRoot, std::uint32_t dwSize) {
    std::uint64_t qwEnd = std::uint64_t{dwRoot} + dwSize;
    if (ImagePos section = image.GetSectionOfRva(dwRoot)) {
        auto header = CImageRecord::At(image.Reader(), *section, section_header::kSize);
        if (header)
            qwEnd = std::uint64_t{(*header)[section_header::kVirtualAddress]} +
                    (*header)[section_header::kVirtualSize];
    }
    // This clip keeps the range inside the buffer, and AddEntry and ResourceNameText rely on it
    // when they use a reader result untested. If the root lies beyond the end, the range holds
    // nothing.
    if (qwEnd > image.GetSize())
        qwEnd = image.GetSize();
    return {dwRoot, static_cast<std::uint32_t>(qwEnd)};
}

class CResourceWalker {
public:
    CResourceWalker(const CPeImage& image, CResourceTree& tree) : m_image(image), m_tree(tree) {}

    void WalkRoot(std::uint32_t dwRoot) {
        m_directories.emplace(dwRoot, 0);
        m_directorySpans.emplace(dwRoot, std::make_pair(DirectoryEnd(dwRoot), 0));
        WalkDirectory(dwRoot, 0, ResourceLevel::Type);
        if (m_cContentCut > 0)
            m_tree.contentCut = CWalkCut{"kMaxResourceZeroPageBytes", m_cContentListed,
                                         std::uint64_t{m_cContentListed} + m_cContentCut};
    }

    // Appends the entries of the directory at dwDirectory, each followed by
    // what it holds, as children of nParent.
    void WalkDirectory(std::uint32_t dwDirectory, int nParent, ResourceLevel eLevel) {
        auto directory = CImageRecord::At(m_image.Reader(), dwDirectory, resource_directory::kSize);
        if (!directory)
            return;
        const std::uint64_t qwCount =
            std::uint64_t{(*directory)[resource_directory::kNumberOfNamedEntries]} +
            (*directory)[resource_directory::kNumberOfIdEntries];
        const std::uint64_t qwFirst = std::uint64_t{dwDirectory} + resource_directory::kSize;
        const std::uint64_t qwEnd = DirectoryEnd(dwDirectory);
        for (std::uint64_t i = 0; i < qwCount; ++i) {
            const std::uint64_t qwEntry = qwFirst + i * resource_entry::kSize;
            if (qwEntry + resource_entry::kSize > qwEnd)
                return;
            if (m_tree.vecNodes.size() >= walk_limits::kMaxResourceEntries) {
                m_tree.cut = CWalkCut{"kMaxResourceEntries",
                                      static_cast<std::uint32_t>(m_tree.vecNodes.size()),
                                      m_tree.vecNodes.size() + (qwCount - i)};
                return;
            }
            AddEntry(static_cast<std::uint32_t>(qwEntry), nParent, eLevel);
        }
    }

private:
    void AddEntry(std::uint32_t dwEntry, int nParent, ResourceLevel eLevel) {
        auto entry = CImageRecord::At(m_image.Reader(), dwEntry, resource_entry::kSize);
        CResourceNode node;
        node.eLevel = eLevel;
        node.nParent = nParent;
        node.dwEntry = dwEntry;
        node.dwName = (*entry)[resource_entry::kName];
        node.dwOffset = (*entry)[resource_entry::kOffsetToData];
        const std::uint64_t qwTarget =
            std::uint64_t{m_tree.range.dwRoot} + (node.dwOffset & resource_entry::kOffsetMask);
        const std::uint32_t cbTarget =
            node.IsDirectory() ? resource_directory::kSize : resource_data_entry::kSize;
        if (m_tree.range.Holds(qwTarget, cbTarget))
            node.target = static_cast<std::uint32_t>(qwTarget);
        const int nSelf = static_cast<int>(m_tree.vecNodes.size());
        if (node.target && node.IsDirectory()) {
            ShowDirectoryOnce(node, nSelf);
        } else if (node.target) {
            ShowDataOnce(node, nSelf);
        }
        m_tree.vecNodes[static_cast<std::size_t>(nParent)].vecChildren.push_back(nSelf);
        m_tree.vecNodes.push_back(node);
        // Languages are the last level: a directory below them is not followed.
        if (node.target && node.IsDirectory() && node.nShownAt < 0 &&
            eLevel != ResourceLevel::Language)
            WalkDirectory(*node.target, nSelf,
                          static_cast<ResourceLevel>(static_cast<int>(eLevel) + 1));
    }

    // Where the entries of the directory at dwDirectory end for the walk: as
    // many as it claims, but none past the section, and none in zero-filled
    // pages, whose entries of zeros the file does not hold.
    std::uint64_t DirectoryEnd(std::uint32_t dwDirectory) const {
        auto directory = CImageRecord::At(m_image.Reader(), dwDirectory, resource_directory::kSize);
        const std::uint64_t qwCount =
            directory ? std::uint64_t{(*directory)[resource_directory::kNumberOfNamedEntries]} +
                            (*directory)[resource_directory::kNumberOfIdEntries]
                      : 0;
        const std::uint64_t qwClaimed = std::uint64_t{dwDirectory} + resource_directory::kSize +
                                        qwCount * resource_entry::kSize;
        return std::min({qwClaimed, std::uint64_t{m_tree.range.dwEnd},
                         std::max(FileBackedEnd(m_image, dwDirectory),
                                  std::uint64_t{dwDirectory} + resource_directory::kSize)});
    }

    // Entries of a forged directory may all name one subdirectory, or
    // subdirectories whose entries overlap: walked again for each, three
    // levels would list the same entries to the limit. A directory reached
    // before, or one whose entries overlap those of a directory walked, points
    // at that one's node.
    void ShowDirectoryOnce(CResourceNode& node, int nSelf) {
        auto [it, bFirst] = m_directories.emplace(*node.target, nSelf);
        if (!bFirst) {
            node.nShownAt = it->second;
            return;
        }
        const std::uint64_t qwStart = *node.target;
        const std::uint64_t qwEnd = DirectoryEnd(*node.target);
        if (auto shown = Overlapping(m_directorySpans, qwStart, qwEnd)) {
            node.nShownAt = *shown;
            return;
        }
        m_directorySpans.emplace(qwStart, std::make_pair(qwEnd, nSelf));
    }

    using Spans = std::map<std::uint64_t, std::pair<std::uint64_t, int>>;
    // The node of a span that overlaps [qwStart, qwEnd), if any; spans are disjoint.
    static std::optional<int> Overlapping(const Spans& spans, std::uint64_t qwStart,
                                          std::uint64_t qwEnd) {
        auto next = spans.upper_bound(qwStart);
        if (next != spans.end() && next->first < qwEnd)
            return next->second.second;
        if (next != spans.begin() && std::prev(next)->second.first > qwStart)
            return std::prev(next)->second.second;
        return std::nullopt;
    }

    // A data entry reached before, or one whose bytes overlap those of an
    // entry shown before, points at that entry: the same bytes are listed
    // once, however many entries name them.
    void ShowDataOnce(CResourceNode& node, int nSelf) {
        auto [it, bFirst] = m_dataEntries.emplace(*node.target, nSelf);
        if (!bFirst) {
            node.nShownAt = it->second;
            return;
        }
        auto data = ResourceData(m_image, *node.target);
        if (!data || data->bytes.empty())
            return;
        const std::uint64_t qwStart = data->dwRva;
        const std::uint64_t qwEnd = qwStart + data->bytes.size();
        if (auto shown = Overlapping(m_spans, qwStart, qwEnd)) {
            node.nShownAt = *shown;
            return;
        }
        m_spans.emplace(qwStart, std::make_pair(qwEnd, nSelf));
        const std::uint64_t cbZeros = ZeroPageBytes(m_image, qwStart, qwEnd);
        const std::uint64_t cbCharge =
            cbZeros < kContentChargeBytes ? cbZeros : kContentChargeBytes;
        if (m_qwContentCharged + cbCharge > walk_limits::kMaxResourceZeroPageBytes) {
            node.bContentCut = true;
            ++m_cContentCut;
            return;
        }
        m_qwContentCharged += cbCharge;
        ++m_cContentListed;
    }

    const CPeImage& m_image;
    CResourceTree& m_tree;
    std::unordered_map<std::uint32_t, int> m_directories; // walked: RVA, node
    std::unordered_map<std::uint32_t, int> m_dataEntries; // RVA, first node
    // The bytes of the data entries shown, disjoint: start, end and node.
    Spans m_spans;
    // The entries of the directories walked, disjoint: start, end and node.
    Spans m_directorySpans;
    std::uint64_t m_qwContentCharged = 0;
    std::uint32_t m_cContentListed = 0;
    std::uint32_t m_cContentCut = 0;
};
} // namespace

bool CResourceNode::IsDirectory() const {
    // The root has no entry of its own and so no flag to test; its level decides.
    return eLevel == ResourceLevel::Root || (dwOffset & resource_entry::kDataIsDirectory) != 0;
}

bool CResourceRange::Holds(std::uint64_t qwRva, std::uint64_t cb) const {
    // The first two tests keep dwEnd - qwRva from wrapping, and comparing cb with that room avoids
    // an overflowing sum. With dwEnd 0x5000, 16 bytes at 0x4FF8 fail because 8 are left.
    return qwRva >= dwRoot && qwRva <= dwEnd && cb <= dwEnd - qwRva;
}

CResourceTree WalkResources(const CPeImage& image) {
    CResourceTree tree;
    auto entry = GetDirectoryEntry(image.Reader(), data_directory::kResource);
    if (!image.IsLoaded() || !entry || entry->dwVirtualAddress == 0)
        return tree;
    tree.range = ResourceRange(image, entry->dwVirtualAddress, entry->dwSize);
    CResourceNode root;
    if (tree.range.Holds(entry->dwVirtualAddress, resource_directory::kSize))
        root.target = entry->dwVirtualAddress;
    tree.vecNodes.push_back(root);
    if (root.target)
        CResourceWalker(image, tree).WalkRoot(*root.target);
    if (tree.cut)
        TraceWalkCut("资源表", *tree.cut);
    if (tree.contentCut)
        TraceWalkCut("资源内容", *tree.contentCut);
    return tree;
}

std::optional<std::uint16_t> ResourceId(std::uint32_t dwName) {
    // ResourceNameText tests the same flag the other way round, so for a given dwName exactly one
    // of the two functions gives a value.
    if ((dwName & resource_entry::kNameIsString) != 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(dwName);
}

std::optional<std::string> ResourceNameText(const CPeImage& image, const CResourceRange& range,
                                            std::uint32_t dwName) {
    if ((dwName & resource_entry::kNameIsString) == 0)
        return std::nullopt;
    const std::uint64_t qwName =
        std::uint64_t{range.dwRoot} + (dwName & resource_entry::kOffsetMask);
    if (!range.Holds(qwName, resource_name::kTextOffset))
        return std::string(kUnreadableName);
    const std::uint32_t cUnits = image.Reader().Field(qwName, resource_name::kLength).value_or(0);
    // The length is cut before the range check, so a name with an excessive claimed length can
    // still show its beginning.
    const std::uint32_t cShown =
        cUnits < walk_limits::kMaxResourceNameUnits ? cUnits : walk_limits::kMaxResourceNameUnits;
    const std::uint64_t qwText = qwName + resource_name::kTextOffset;
    // Two bytes per UTF-16 unit. Passing this test is what allows the result of Bytes to be used
    // directly below.
    if (!range.Holds(qwText, std::uint64_t{cShown} * 2))
        return std::string(kUnreadableName);
    std::string strName = Utf16ToUtf8(*image.Reader().Bytes(qwText, std::uint64_t{cShown} * 2));
    if (cShown < cUnits)
        strName += "…";
    return strName;
}

std::optional<CResourceBytes> ResourceData(const CPeImage& image, std::uint32_t dwDataEntry) {
    auto entry = CImageRecord::At(image.Reader(), dwDataEntry, resource_data_entry::kSize);
    if (!entry)
        return std::nullopt;
    const std::uint32_t dwRva = (*entry)[resource_data_entry::kOffsetToData];
    const std::uint32_t cbClaimed = (*entry)[resource_data_entry::kDataSize];
    // The data entry holds an RVA, not an offset from the root, so the limit is the buffer's end
    // rather than the resource range. If 0x500 bytes are claimed and 0x200 are left, 0x200 are
    // returned and marked as cut.
    const std::uint64_t cbFits = image.Reader().ItemsThatFit(dwRva, 1);
    const std::uint64_t cb = cbClaimed < cbFits ? cbClaimed : cbFits;
    auto bytes = image.Reader().Bytes(dwRva, cb);
    if (!bytes)
        return std::nullopt;
    return CResourceBytes{dwRva, *bytes, cb < cbClaimed};
}

const CResourceTree& CPeImage::GetResourceTree() const {
    // Asked while nothing is loaded, this keeps an empty tree. The next load drops it, since the
    // loaders begin with Release, which also ends the life of the reference returned here.
    if (!m_pResourceTree)
        m_pResourceTree = std::make_shared<const CResourceTree>(WalkResources(*this));
    return *m_pResourceTree;
}
