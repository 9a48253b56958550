/*
 * Fills the list with the raw fields of one resource tree node, picked by its index in the image's
 * tree. A directory node gives its own entry, its directory header and its children's entries; a
 * data node gives its entry and the data entry behind it. Constexpr tables describe the fields,
 * and the detail functions named in them turn a value into the note beside it. An entry's offset
 * counts from the resource root while a data entry's address is an RVA, so the two use different
 * detail functions.
 */
#include "image/ResourceWalk.h"
#include "views/DirectoryOutside.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"
#include "views/ResourceText.h"

#include <array>
#include <string>

using namespace pe;

namespace {
const CResourceTree& TreeOf(const CFieldContext& context) {
    return context.image.GetResourceTree();
}

// Name and ID share one field: the name lookup is tried first, and a value that yields no name is
// shown as an ID.
std::string EntryNameDetail(const CFieldContext& context) {
    if (!context.value)
        return kUnreadableCell;
    if (auto name = ResourceNameText(context.image, TreeOf(context).range, *context.value))
        return "名字: " + *name;
    return "ID: " + std::to_string(*ResourceId(*context.value));
}

// With the root at RVA 0x5000, the value 0x80000018 has its top bit set and reads "子目录 RVA
// 0x00005018"; 0x00000018 reads "数据项" with the same address.
std::string EntryOffsetDetail(const CFieldContext& context) {
    if (!context.value)
        return kUnreadableCell;
    const CResourceRange& range = TreeOf(context).range;
    const bool bDirectory = (*context.value & resource_entry::kDataIsDirectory) != 0;
    // The sum is taken in 64 bits, so a large offset cannot wrap round to a low address.
    const std::uint64_t qwTarget =
        std::uint64_t{range.dwRoot} + (*context.value & resource_entry::kOffsetMask);
    std::string strDetail =
        std::string(bDirectory ? "子目录" : "数据项") + " RVA " + FormatAddress(qwTarget);
    // The whole structure must fit, so the size tested depends on the kind of target. The address
    // is still shown when it does not fit.
    if (!range.Holds(qwTarget, bDirectory ? resource_directory::kSize : resource_data_entry::kSize))
        strDetail += "，在资源节之外，不读取";
    return strDetail;
}

// The value is already an RVA, so the resource root is not added to it as EntryOffsetDetail does.
std::string FileAddressDetail(const CFieldContext& context) {
    return context.value ? "文件地址 " + FormatFileAddress(context.image, *context.value)
                         : std::string(kUnreadableCell);
}

std::string DecimalDetail(std::uint32_t dwValue) {
    return std::to_string(dwValue);
}

constexpr std::array<FieldDef, 2> kEntryFields = {{
    {resource_entry::kName, FieldValue::Hex, "DWORD  Name",
     "最高位为1时低31位是名字字符串的偏移，否则低16位是ID", EntryNameDetail},
    {resource_entry::kOffsetToData, FieldValue::Hex, "DWORD  OffsetToData",
     "相对资源目录起点的偏移；最高位为1时指向下一层目录", EntryOffsetDetail},
}};

constexpr std::array<FieldDef, 6> kDirectoryFields = {{
    {resource_directory::kCharacteristics, FieldValue::Hex, "DWORD  Characteristics",
     "资源标志，一般为0"},
    {resource_directory::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "资源创建时间",
     DecodeValue<FormatTimeStamp>},
    {resource_directory::kMajorVersion, FieldValue::Hex, "WORD   MajorVersion", "主版本号"},
    {resource_directory::kMinorVersion, FieldValue::Hex, "WORD   MinorVersion", "次版本号"},
    {resource_directory::kNumberOfNamedEntries, FieldValue::Hex, "WORD   NumberOfNamedEntries",
     "以名字标识的目录项个数", DecodeValue<DecimalDetail>},
    {resource_directory::kNumberOfIdEntries, FieldValue::Hex, "WORD   NumberOfIdEntries",
     "以ID标识的目录项个数", DecodeValue<DecimalDetail>},
}};

constexpr std::array<FieldDef, 4> kDataEntryFields = {{
    {resource_data_entry::kOffsetToData, FieldValue::Hex, "DWORD  OffsetToData", "资源数据的RVA",
     FileAddressDetail},
    {resource_data_entry::kDataSize, FieldValue::Hex, "DWORD  Size", "资源数据的大小",
     DecodeValue<DecimalDetail>},
    {resource_data_entry::kCodePage, FieldValue::Hex, "DWORD  CodePage", "代码页",
     DecodeValue<DecimalDetail>},
    {resource_data_entry::kReserved, FieldValue::Hex, "DWORD  Reserved", "保留"},
}};

// Null for an index outside the node list; otherwise the pointer goes into the tree's own vector
// and is valid only while that vector is unchanged.
const CResourceNode* NodeAt(const CPeImage& image, int nIndex) {
    const CResourceTree& tree = image.GetResourceTree();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tree.vecNodes.size())
        return nullptr;
    return &tree.vecNodes[static_cast<std::size_t>(nIndex)];
}
} // namespace

// A node's own entry first, then what it points at when that lies in the section.
int CPeListCtrl::ShowResourceDirectory(int nIndex) {
    const CResourceNode* pNode = NodeAt(GetImage(), nIndex);
    if (pNode == nullptr || !pNode->IsDirectory())
        return 0;
    // A root without a target may come from a data directory that points outside the image; one
    // row then says so in place of the tables.
    if (pNode->eLevel == ResourceLevel::Root && !pNode->target) {
        if (auto row =
                DirectoryOutsideImageRow(GetImage(), data_directory::kResource,
                                         tree_text::kResourceTable, "IMAGE_RESOURCE_DIRECTORY")) {
            AddFieldRow(*row);
            return 1;
        }
    }
    int nRows = 0;
    // The root is not reached through an entry, so it has none of its own to show.
    if (pNode->eLevel != ResourceLevel::Root)
        nRows += ShowFieldTable(pNode->dwEntry, FieldPlace::Section, kEntryFields);
    if (!pNode->target)
        return nRows;
    // A directory walked for another entry is shown there, its header too.
    if (pNode->nShownAt >= 0) {
        const CResourceTree& tree = GetImage().GetResourceTree();
        // The note goes into the list but not into nRows, which counts the field rows.
        AddRow({"", "", "", "", ResourceSharedText(GetImage(), tree, *pNode)});
        return nRows;
    }
    nRows += ShowFieldTable(*pNode->target, FieldPlace::Section, kDirectoryFields);
    // The entries the walk took, in directory order: those beyond the section
    // or past the walk's limit are not listed.
    const CResourceTree& tree = GetImage().GetResourceTree();
    for (int nChild : pNode->vecChildren)
        nRows += ShowFieldTable(tree.vecNodes[static_cast<std::size_t>(nChild)].dwEntry,
                                FieldPlace::Section, kEntryFields);
    return nRows;
}

int CPeListCtrl::ShowResourceData(int nIndex) {
    const CResourceNode* pNode = NodeAt(GetImage(), nIndex);
    if (pNode == nullptr || pNode->IsDirectory())
        return 0;
    int nRows = ShowFieldTable(pNode->dwEntry, FieldPlace::Section, kEntryFields);
    // Without a target there is no data entry to read, and the node's own entry stands alone.
    if (pNode->target)
        nRows += ShowFieldTable(*pNode->target, FieldPlace::Section, kDataEntryFields);
    return nRows;
}
