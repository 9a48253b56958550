/*
 * Decodes a version resource as a tree of nested blocks that share one head: length, value length,
 * type and key. ReadBlock reads a head and works out where value and children begin, ForEachChild
 * steps over siblings, and CVersionDecoder goes down from the root to strings and translations.
 * Each block's end is capped by its parent's and the root's by the resource size, which is what
 * allows reads inside a block to go unchecked. Entries pass through one counter, and reaching its
 * limit stops the loops at every level.
 */
#include "document/VersionInfo.h"

#include "cmn/ImageReader.h"
#include "cmn/PeFormat.h"
#include "cmn/Utf16Text.h"
#include "image/WalkLimits.h"

#include <utility>

using namespace pe;

namespace {
// A key without a terminating zero is read for 256 units at most.
constexpr std::uint64_t kMaxKeyUnits = 0x100;

// A block's head with the positions derived from it. qwValue and qwChildren may lie past qwEnd in
// a short block, so whoever reads there must compare them with the end first.
struct CBlock {
    std::uint64_t qwStart = 0; // offset in the resource
    std::uint64_t qwEnd = 0;   // its length, cut at its parent's end
    std::uint16_t wValueLength = 0;
    std::uint16_t wType = 0;
    std::string strKey;
    std::uint64_t qwValue = 0;    // where its value starts
    std::uint64_t qwChildren = 0; // where its children start
};

// Rounds an offset counted from the start of the resource, not of the block.
std::uint64_t Align4(std::uint64_t qw) {
    return (qw + version_block::kAlignment - 1) / version_block::kAlignment *
           version_block::kAlignment;
}

// The zero-terminated UTF-16 text at qwAt, ending at qwEnd at the latest; the
// position behind its zero through pqwAfter.
std::string ReadUtf16Z(const CImageReader& reader, std::uint64_t qwAt, std::uint64_t qwEnd,
                       std::uint64_t cMaxUnits, std::uint64_t* pqwAfter) {
    // An empty or misplaced range gives an empty text, and the position moves to the end so that
    // the caller does not read on past it.
    if (qwAt >= qwEnd) {
        if (pqwAfter != nullptr)
            *pqwAfter = qwEnd;
        return {};
    }
    std::uint64_t qw = qwAt;
    // Stops at a zero unit, at the unit limit, or where fewer than two bytes remain, so an odd
    // last byte is never read as half a unit.
    while (qw + 2 <= qwEnd && (qw - qwAt) / 2 < cMaxUnits && reader.U16(qw).value_or(0) != 0)
        qw += 2;
    // Dereferenced without a test: the range ends at or before qwEnd, which never exceeds the
    // resource's size.
    std::string strText = Utf16ToUtf8(*reader.Bytes(qwAt, qw - qwAt));
    if (pqwAfter != nullptr)
        *pqwAfter = qw + 2 <= qwEnd ? qw + 2 : qwEnd;
    return strText;
}

// None when the head does not fit before the parent's end or the length is smaller than the head.
// The second rule also keeps sibling loops moving, as each accepted block advances by at least
// kKeyOffset.
std::optional<CBlock> ReadBlock(const CImageReader& reader, std::uint64_t qwAt,
                                std::uint64_t qwParentEnd) {
    if (qwAt + version_block::kKeyOffset > qwParentEnd)
        return std::nullopt;
    const std::uint16_t wLength = *reader.U16(qwAt + version_block::kLength.dwOffset);
    if (wLength < version_block::kKeyOffset)
        return std::nullopt;
    CBlock block;
    block.qwStart = qwAt;
    // A length running past the parent is cut, so no descendant can reach beyond it either.
    block.qwEnd = qwAt + wLength < qwParentEnd ? qwAt + wLength : qwParentEnd;
    block.wValueLength = *reader.U16(qwAt + version_block::kValueLength.dwOffset);
    block.wType = *reader.U16(qwAt + version_block::kType.dwOffset);
    std::uint64_t qwAfterKey = 0;
    block.strKey = ReadUtf16Z(reader, qwAt + version_block::kKeyOffset, block.qwEnd, kMaxKeyUnits,
                              &qwAfterKey);
    // In a usual root, the 15-unit key "VS_VERSION_INFO" starts at 6 and its zero ends at 38, so
    // the value starts at 40. A 52-byte value then puts the children at 92.
    block.qwValue = Align4(qwAfterKey);
    // Text values count UTF-16 units, binary ones bytes.
    const std::uint64_t cbValue =
        block.wType == 1 ? std::uint64_t{block.wValueLength} * 2 : block.wValueLength;
    block.qwChildren = Align4(block.qwValue + cbValue);
    return block;
}

// Each child of the block, in order, until one is too short to move on.
template <typename Visit>
void ForEachChild(const CImageReader& reader, const CBlock& parent, Visit visit) {
    std::uint64_t qwAt = parent.qwChildren;
    while (auto child = ReadBlock(reader, qwAt, parent.qwEnd)) {
        if (!visit(*child))
            return;
        // Siblings are aligned, but the padding is not part of a block's own length. After a child
        // cut at the parent's end this position leaves no room for a head, which ends the loop.
        qwAt = Align4(child->qwEnd);
    }
}

class CVersionDecoder {
public:
    // Keeps a reference to the data, which must outlive the decoder.
    explicit CVersionDecoder(const CResourceBytes& data)
        : m_data(data), m_reader(data.bytes.data(), data.bytes.size()) {}

    // Moves m_info out, so a decoder serves for one call.
    CVersionInfo Decode() {
        auto root = ReadBlock(m_reader, 0, m_data.bytes.size());
        if (!root)
            return std::move(m_info);
        if (root->wValueLength >= fixed_file_info::kSize &&
            m_reader.Fits(root->qwValue, 1, fixed_file_info::kSize) &&
            m_reader.Field(root->qwValue, fixed_file_info::kSignature) ==
                fixed_file_info::kSignatureValue) {
            // Counted before any entry, so these rows take their share of the limit first.
            m_info.qwFixedInfo = root->qwValue;
            m_nItems = kFixedFileInfoItems;
        }
        ForEachChild(m_reader, *root, [&](const CBlock& child) {
            if (child.strKey == "StringFileInfo")
                AddStringFileInfo(child);
            else if (child.strKey == "VarFileInfo")
                AddVarFileInfo(child);
            // The two Add functions return nothing, so a reached limit shows only in cut. Children
            // with other keys are skipped.
            return !m_info.cut;
        });
        return std::move(m_info);
    }

private:
    // False tells the calling loop to stop. The cut is set only when an entry beyond the limit
    // turns up, so a resource that fills it exactly is complete.
    bool Add(CVersionEntry entry) {
        if (m_nItems >= walk_limits::kMaxResourceTextRows) {
            m_info.cut = CWalkCut{"kMaxResourceTextRows", static_cast<std::uint32_t>(m_nItems),
                                  m_nItems + 1};
            return false;
        }
        m_info.vecEntries.push_back(std::move(entry));
        ++m_nItems;
        return true;
    }

    void AddStringFileInfo(const CBlock& info) {
        ForEachChild(m_reader, info, [&](const CBlock& table) {
            // Carries a refusal out of the inner loop, which would otherwise end one table and go
            // on with the next.
            bool bGoOn = true;
            ForEachChild(m_reader, table, [&](const CBlock& entry) {
                // Read up to the zero or the block's end, whatever wValueLength says. Passing
                // qwEnd as the unit limit sets none, since a block has fewer units than that.
                std::string strValue =
                    ReadUtf16Z(m_reader, entry.qwValue, entry.qwEnd, entry.qwEnd, nullptr);
                bGoOn = Add({CVersionEntry::Kind::String, entry.qwStart, entry.strKey, table.strKey,
                             std::move(strValue)});
                return bGoOn;
            });
            return bGoOn;
        });
    }

    void AddVarFileInfo(const CBlock& info) {
        ForEachChild(m_reader, info, [&](const CBlock& var) {
            // The value length is taken as bytes here, whatever the block's type, and capped at
            // the block's end.
            const std::uint64_t qwEnd = var.qwValue + var.wValueLength < var.qwEnd
                                            ? var.qwValue + var.wValueLength
                                            : var.qwEnd;
            // Language first, then code page: the bytes 09 04 B0 04 give 0x0409 and 0x04B0. A
            // remainder of fewer than four bytes is ignored.
            for (std::uint64_t qw = var.qwValue; qw + 4 <= qwEnd; qw += 4) {
                if (!Add({CVersionEntry::Kind::Translation,
                          qw,
                          var.strKey,
                          {},
                          {},
                          *m_reader.U16(qw),
                          *m_reader.U16(qw + 2)}))
                    return false;
            }
            return true;
        });
    }

    const CResourceBytes& m_data;
    CImageReader m_reader; // over the resource's bytes alone
    CVersionInfo m_info;
    std::uint64_t m_nItems = 0; // counted against the limit
};
} // namespace

// The temporary decoder lives until the result has been moved out, and the result owns its
// strings, so it does not depend on data afterwards.
CVersionInfo DecodeVersionInfo(const CResourceBytes& data) {
    return CVersionDecoder(data).Decode();
}
