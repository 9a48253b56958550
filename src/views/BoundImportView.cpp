/*
 * Lists the bound import directory as field rows. GetBoundImportEntries flattens descriptors and
 * forwarders into one sequence, and bForwarder picks the field table for each entry. Both tables
 * resolve names through ModuleNameDetail, with the entry's position as the record. If the walk is
 * cut short, the reason travels in cut to AddWalkCutRow.
 */
#include "image/BoundImportWalk.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>
#include <string>
#include <vector>

using namespace pe;

namespace {
// The name lies at the directory's start plus the entry's OffsetModuleName.
std::string ModuleNameDetail(const CFieldContext& context) {
    ImagePos name =
        GetBoundImportModuleName(context.image, static_cast<std::uint32_t>(context.qwRecord));
    return "Name: " + (name ? ReadNameText(context.image.Reader(), *name, kSymbolName)
                            : std::string(kUnreadableCell));
}

constexpr std::array<FieldDef, 3> kDescriptorFields = {{
    {bound_import::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "绑定的DLL的时间戳",
     DecodeValue<FormatTimeStamp>},
    {bound_import::kOffsetModuleName, FieldValue::Hex, "WORD   OffsetModuleName",
     "DLL名字相对于绑定输入表开始的偏移", ModuleNameDetail},
    {bound_import::kNumberOfModuleForwarderRefs, FieldValue::Hex,
     "WORD   NumberOfModuleForwarderRefs", "紧随其后的IMAGE_BOUND_FORWARDER_REF个数"},
}};
// A forwarder record has the same size and layout as a descriptor; just the last word differs,
// reserved here and a count there. Reading it with the wrong table would show that word under the
// wrong name.
constexpr std::array<FieldDef, 3> kForwarderFields = {{
    {bound_import::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "转发目标DLL的时间戳",
     DecodeValue<FormatTimeStamp>},
    {bound_import::kOffsetModuleName, FieldValue::Hex, "WORD   OffsetModuleName",
     "转发目标DLL名字相对于绑定输入表开始的偏移", ModuleNameDetail},
    {bound_import::kReserved, FieldValue::Hex, "WORD   Reserved", "保留"},
}};
} // namespace

int ShowBoundImportDirectory(const CPeDocument& document, CViewRows& out) {
    const CPeImage& image = document.Image();
    std::vector<CBoundImportEntry> entries;
    WalkCut cut;
    GetBoundImportEntries(image, entries, &cut);
    int nRows = 0;
    for (const CBoundImportEntry& entry : entries)
        for (const FieldRow& row :
             BuildFieldRows(image, entry.dwPos, FieldPlace::Section,
                            entry.bForwarder ? kForwarderFields : kDescriptorFields)) {
            out.AddFieldRow(row);
            ++nRows;
        }
    // Comes after the loop so that it follows the entries' rows. The returned count covers field
    // rows alone.
    out.AddWalkCutRow(cut);
    return nRows;
}
