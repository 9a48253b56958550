// VS_VERSIONINFO: the fixed file information, then StringFileInfo's tables of
// keys and values and VarFileInfo's translations. Every length is checked
// against the block that holds it: a block whose length lies ends at its
// parent's end, and one shorter than its own head ends the list.

#include "cmn/Utf16Text.h"
#include "image/WalkLimits.h"
#include "listctrl/CellCap.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/ResourceContent.h"
#include "views/ResourceText.h"

#include <array>
#include <cstdio>
#include <string>

using namespace pe;

namespace {
// Bounds the scan for a key's terminator to 256 UTF-16 units, 512 bytes, so a key without a zero
// is not read through to the end of a large block.
constexpr std::uint64_t kMaxKeyUnits = 0x100;

// Offsets count from the start of the resource, not of the file. qwEnd never passes the parent's
// end, but qwValue and qwChildren are not cut and may lie behind qwEnd, so whoever reads from them
// compares with qwEnd first.
struct CBlock {
    std::uint64_t qwStart = 0; // offset in the resource
    std::uint64_t qwEnd = 0;   // its length, cut at its parent's end
    std::uint16_t wValueLength = 0;
    std::uint16_t wType = 0;
    std::string strKey;
    std::uint64_t qwValue = 0;    // where its value starts
    std::uint64_t qwChildren = 0; // where its children start
};

// Rounds up, leaving a multiple as it is: with an alignment of 4, 38 becomes 40 and 40 stays 40.
// The offsets passed in count from the start of the resource, so that is what the alignment is
// relative to.
std::uint64_t Align4(std::uint64_t qw) {
    return (qw + version_block::kAlignment - 1) / version_block::kAlignment *
           version_block::kAlignment;
}

// The zero-terminated UTF-16 text at qwAt, ending at qwEnd at the latest; the
// position behind its zero through pqwAfter.
std::string ReadUtf16Z(const CImageReader& reader, std::uint64_t qwAt, std::uint64_t qwEnd,
                       std::uint64_t cMaxUnits, std::uint64_t* pqwAfter) {
    // Reached when aligning moved a value's start to or past the end of its block: the text is
    // empty and nothing is read.
    if (qwAt >= qwEnd) {
        if (pqwAfter != nullptr)
            *pqwAfter = qwEnd;
        return {};
    }
    std::uint64_t qw = qwAt;
    // The bound is tested before the read, so a unit that would straddle qwEnd is left out. A unit
    // that cannot be read ends the text just as a zero does.
    while (qw + 2 <= qwEnd && (qw - qwAt) / 2 < cMaxUnits && reader.U16(qw).value_or(0) != 0)
        qw += 2;
    std::string strText = Utf16ToUtf8(*reader.Bytes(qwAt, qw - qwAt));
    // Steps over the terminator when there is room for it: text in the units at 6 and 8 with its
    // zero at 10 gives 12.
    if (pqwAfter != nullptr)
        *pqwAfter = qw + 2 <= qwEnd ? qw + 2 : qwEnd;
    return strText;
}

// qwParentEnd must not pass the end of the reader's bytes, because the head's three fields are
// dereferenced without a test of their own. The root passes the resource's size, and the children
// get a parent's end that was already cut.
std::optional<CBlock> ReadBlock(const CImageReader& reader, std::uint64_t qwAt,
                                std::uint64_t qwParentEnd) {
    if (qwAt + version_block::kKeyOffset > qwParentEnd)
        return std::nullopt;
    const std::uint16_t wLength = *reader.U16(qwAt + version_block::kLength.dwOffset);
    // This also guarantees progress: an accepted block is at least as long as its head, so a
    // length of zero cannot hold ForEachChild at the same place forever.
    if (wLength < version_block::kKeyOffset)
        return std::nullopt;
    CBlock block;
    block.qwStart = qwAt;
    // A block at 100 with length 80 in a parent that ends at 150 gets 150, not 180.
    block.qwEnd = qwAt + wLength < qwParentEnd ? qwAt + wLength : qwParentEnd;
    block.wValueLength = *reader.U16(qwAt + version_block::kValueLength.dwOffset);
    block.wType = *reader.U16(qwAt + version_block::kType.dwOffset);
    std::uint64_t qwAfterKey = 0;
    block.strKey = ReadUtf16Z(reader, qwAt + version_block::kKeyOffset, block.qwEnd, kMaxKeyUnits,
                              &qwAfterKey);
    block.qwValue = Align4(qwAfterKey);
    // Text values count UTF-16 units, binary ones bytes.
    const std::uint64_t cbValue =
        block.wType == 1 ? std::uint64_t{block.wValueLength} * 2 : block.wValueLength;
    // For a block at 0 with the key "AB" at 6, the key's zero is at 10, so the value starts at 12.
    // A text value of 3 units takes 6 bytes, up to 18, and the children start at 20.
    block.qwChildren = Align4(block.qwValue + cbValue);
    return block;
}

// Each child of the block, in order, until one is too short to move on.
template <typename Visit>
void ForEachChild(const CImageReader& reader, const CBlock& parent, Visit visit) {
    std::uint64_t qwAt = parent.qwChildren;
    // The cut end of the parent is the limit for each child, so nested blocks can never reach
    // outside the blocks around them. A block without children ends here at the first read.
    while (auto child = ReadBlock(reader, qwAt, parent.qwEnd)) {
        if (!visit(*child))
            return;
        // The padding between siblings is not part of a block's length: after a child that ends at
        // 50 the next one is read at 52.
        qwAt = Align4(child->qwEnd);
    }
}

// Each half holds two 16-bit numbers, the high word first: 0x00060001 and 0x1DB10001 give
// "6.1.7601.1". Four numbers of at most five digits and three dots fit the buffer easily.
std::string VersionText(std::uint32_t dwMs, std::uint32_t dwLs) {
    char szText[64];
    std::snprintf(szText, sizeof szText, "%u.%u.%u.%u", dwMs >> 16, dwMs & 0xFFFF, dwLs >> 16,
                  dwLs & 0xFFFF);
    return szText;
}

// Sits on the row of the high half, whose value arrives in the context, and fetches the low half
// from the same record. If either half cannot be read the whole version is shown as unreadable
// rather than half of it.
std::string FileVersionDetail(const CFieldContext& context) {
    auto ls = context.image.Reader().Field(context.qwRecord, fixed_file_info::kFileVersionLS);
    return context.value && ls ? VersionText(*context.value, *ls) : std::string(kUnreadableCell);
}
std::string ProductVersionDetail(const CFieldContext& context) {
    auto ls = context.image.Reader().Field(context.qwRecord, fixed_file_info::kProductVersionLS);
    return context.value && ls ? VersionText(*context.value, *ls) : std::string(kUnreadableCell);
}

// Single bits that can be set together: 0x03 means both VS_FF_DEBUG and VS_FF_PRERELEASE.
constexpr std::array<FlagText, 6> kFileFlags{{
    {0x01, "VS_FF_DEBUG"},
    {0x02, "VS_FF_PRERELEASE"},
    {0x04, "VS_FF_PATCHED"},
    {0x08, "VS_FF_PRIVATEBUILD"},
    {0x10, "VS_FF_INFOINFERRED"},
    {0x20, "VS_FF_SPECIALBUILD"},
}};
std::string FileFlagsDetail(std::uint32_t dwFlags) {
    return FormatFlagList(dwFlags, kFileFlags);
}

// Looked up as whole values, not as bits, so the combinations need entries of their own:
// 0x00040004 is VOS_NT in the high word with VOS__WINDOWS32 in the low word.
constexpr std::array<ValueName, 9> kFileOsNames{{
    {0x00000000, "VOS_UNKNOWN"},
    {0x00000004, "VOS__WINDOWS32"},
    {0x00010000, "VOS_DOS"},
    {0x00010001, "VOS_DOS_WINDOWS16"},
    {0x00010004, "VOS_DOS_WINDOWS32"},
    {0x00040000, "VOS_NT"},
    {0x00040004, "VOS_NT_WINDOWS32"},
    {0x00020000, "VOS_OS216"},
    {0x00030000, "VOS_OS232"},
}};
std::string FileOsDetail(std::uint32_t dwOs) {
    return NameOfValue(dwOs, kFileOsNames, "未知");
}

constexpr std::array<ValueName, 7> kFileTypeNames{{
    {0, "VFT_UNKNOWN 未知"},
    {1, "VFT_APP 应用程序"},
    {2, "VFT_DLL 动态链接库"},
    {3, "VFT_DRV 驱动程序"},
    {4, "VFT_FONT 字体"},
    {5, "VFT_VXD 虚拟设备"},
    {7, "VFT_STATIC_LIB 静态库"},
}};
std::string FileTypeDetail(std::uint32_t dwType) {
    return NameOfValue(dwType, kFileTypeNames, "未知");
}

// A version's text hangs on its MS row alone, and the LS row shows just the raw number. Fields
// without a function at the end keep their fixed note.
constexpr std::array<FieldDef, 13> kFixedFileInfoFields = {{
    {fixed_file_info::kSignature, FieldValue::Hex, "DWORD  dwSignature", "签名，总是0xFEEF04BD"},
    {fixed_file_info::kStrucVersion, FieldValue::Hex, "DWORD  dwStrucVersion", "结构版本"},
    {fixed_file_info::kFileVersionMS, FieldValue::Hex, "DWORD  dwFileVersionMS", "文件版本",
     FileVersionDetail},
    {fixed_file_info::kFileVersionLS, FieldValue::Hex, "DWORD  dwFileVersionLS",
     "文件版本的低32位"},
    {fixed_file_info::kProductVersionMS, FieldValue::Hex, "DWORD  dwProductVersionMS", "产品版本",
     ProductVersionDetail},
    {fixed_file_info::kProductVersionLS, FieldValue::Hex, "DWORD  dwProductVersionLS",
     "产品版本的低32位"},
    {fixed_file_info::kFileFlagsMask, FieldValue::Hex, "DWORD  dwFileFlagsMask",
     "dwFileFlags 中有效的位"},
    {fixed_file_info::kFileFlags, FieldValue::Hex, "DWORD  dwFileFlags", "文件标志",
     DecodeValue<FileFlagsDetail>},
    {fixed_file_info::kFileOS, FieldValue::Hex, "DWORD  dwFileOS", "适用的操作系统",
     DecodeValue<FileOsDetail>},
    {fixed_file_info::kFileType, FieldValue::Hex, "DWORD  dwFileType", "文件类型",
     DecodeValue<FileTypeDetail>},
    {fixed_file_info::kFileSubtype, FieldValue::Hex, "DWORD  dwFileSubtype", "文件子类型"},
    {fixed_file_info::kFileDateMS, FieldValue::Hex, "DWORD  dwFileDateMS", "文件日期的高32位"},
    {fixed_file_info::kFileDateLS, FieldValue::Hex, "DWORD  dwFileDateLS", "文件日期的低32位"},
}};

// Walks the resource through m_reader, whose offsets start at 0, and adds the resource's RVA only
// when a row needs an address. It keeps references to the image and the data, so both must outlive
// it.
class CVersionDecoder {
public:
    CVersionDecoder(const CPeImage& image, const CResourceBytes& data)
        : m_image(image), m_data(data), m_reader(data.bytes.data(), data.bytes.size()) {}

    // The content is moved out on return, so a decoder is good for one call.
    CResourceContent Decode() {
        auto root = ReadBlock(m_reader, 0, m_data.bytes.size());
        if (!root)
            return std::move(m_content);
        // The fixed rows appear only if the declared value is long enough, lies within the
        // resource and starts with the signature. Failing that, the string and translation blocks
        // are still decoded. The assignment replaces all rows, so it has to come before the
        // children add theirs.
        if (root->wValueLength >= fixed_file_info::kSize &&
            m_reader.Fits(root->qwValue, 1, fixed_file_info::kSize) &&
            m_reader.Field(root->qwValue, fixed_file_info::kSignature) ==
                fixed_file_info::kSignatureValue)
            m_content.vecRows = BuildFieldRows(m_image, m_data.dwRva + root->qwValue,
                                               FieldPlace::Section, kFixedFileInfoFields);
        ForEachChild(m_reader, *root, [&](const CBlock& child) {
            if (child.strKey == "StringFileInfo")
                AddStringFileInfo(child);
            else if (child.strKey == "VarFileInfo")
                AddVarFileInfo(child);
            // The two Add methods return nothing; a cut recorded by AddRow is what stops the walk
            // here. Children with other keys are passed over.
            return !m_content.cut;
        });
        return std::move(m_content);
    }

private:
    // False means the row was refused at the limit, and callers must then stop their loops.
    bool AddRow(std::uint64_t qwAt, std::string strItem, std::string strValue,
                std::string strNote) {
        // The fixed file information's rows are already in the list and count towards the limit
        // too.
        if (m_content.vecRows.size() >= walk_limits::kMaxResourceTextRows) {
            // The last number is one more than the rows kept, counting the row refused here.
            m_content.cut = CWalkCut{"kMaxResourceTextRows",
                                     static_cast<std::uint32_t>(m_content.vecRows.size()),
                                     m_content.vecRows.size() + 1};
            return false;
        }
        m_content.vecRows.push_back(ContentRow(m_image, m_data.dwRva + qwAt, std::move(strItem),
                                               std::move(strValue), std::move(strNote)));
        return true;
    }

    // Goes down two levels, tables and then their entries, with one row for each entry. The
    // value's text runs to its zero or to the end of the entry's block; the declared value length
    // plays no part in reading it.
    void AddStringFileInfo(const CBlock& info) {
        ForEachChild(m_reader, info, [&](const CBlock& table) {
            const std::string strNote = "StringFileInfo\\" + table.strKey;
            // Returning false ends only the inner walk, so the flag carries the stop out to the
            // walk over the tables. It starts as true so that an empty table does not end that
            // walk.
            bool bGoOn = true;
            ForEachChild(m_reader, table, [&](const CBlock& entry) {
                // Read one unit past the cell's cap: enough to show that it was cut.
                std::string strValue =
                    ReadUtf16Z(m_reader, entry.qwValue, entry.qwEnd, kMaxCellBytes + 1, nullptr);
                CapCellText(strValue);
                bGoOn = AddRow(entry.qwStart, entry.strKey, std::move(strValue), strNote);
                return bGoOn;
            });
            return bGoOn;
        });
    }

    void AddVarFileInfo(const CBlock& info) {
        ForEachChild(m_reader, info, [&](const CBlock& var) {
            // The length is taken as bytes whatever the block's type says, and is cut at the
            // block's end.
            const std::uint64_t qwEnd = var.qwValue + var.wValueLength < var.qwEnd
                                            ? var.qwValue + var.wValueLength
                                            : var.qwEnd;
            // One row for each four-byte pair of language and code page: a length of 8 gives two
            // rows, and a remainder shorter than 4 is left out. Bytes 09 04 B0 04 read as language
            // 0x0409 and code page 1200.
            for (std::uint64_t qw = var.qwValue; qw + 4 <= qwEnd; qw += 4) {
                const std::uint16_t wLanguage = *m_reader.U16(qw);
                const std::uint16_t wCodePage = *m_reader.U16(qw + 2);
                if (!AddRow(qw, var.strKey, FormatHex(wLanguage, 2) + " " + FormatHex(wCodePage, 2),
                            "VarFileInfo  (" + ResourceLanguageText(wLanguage) + "，代码页 " +
                                std::to_string(wCodePage) + ")"))
                    return false;
            }
            return true;
        });
    }

    const CPeImage& m_image;
    const CResourceBytes& m_data;
    CImageReader m_reader; // over the resource's bytes alone
    CResourceContent m_content;
};
} // namespace

CResourceContent DecodeVersionInfo(const CPeImage& image, const CResourceBytes& data) {
    return CVersionDecoder(image, data).Decode();
}
