#include "image/BoundImportWalk.h"
#include "image/DirectoryLayout.h"
#include "views/DirectoryFieldTable.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <string>
#include <vector>

namespace {
using namespace pe::bound_import;

constexpr std::size_t kModuleNameRow = 1;
constexpr std::array<DirectoryFieldDef, 3> kDescriptorFields = {{
    {{kTimeDateStamp, FieldValue::Hex, 4, "DWORD  TimeDateStamp", "绑定的DLL的时间戳",
      TimeStampDetail}},
    {{kOffsetModuleName, FieldValue::Hex, 2, "WORD   OffsetModuleName",
      "DLL名字相对于绑定输入表开始的偏移"}},
    {{kNumberOfModuleForwarderRefs, FieldValue::Hex, 2, "WORD   NumberOfModuleForwarderRefs",
      "紧随其后的IMAGE_BOUND_FORWARDER_REF个数"}},
}};
constexpr std::array<DirectoryFieldDef, 3> kForwarderFields = {{
    {{kTimeDateStamp, FieldValue::Hex, 4, "DWORD  TimeDateStamp", "转发目标DLL的时间戳",
      TimeStampDetail}},
    {{kOffsetModuleName, FieldValue::Hex, 2, "WORD   OffsetModuleName",
      "转发目标DLL名字相对于绑定输入表开始的偏移"}},
    {{kNumberOfModuleForwarderRefs, FieldValue::Hex, 2, "WORD   Reserved", "保留"}},
}};

std::string ModuleNameText(const CPeImage& image, std::uint32_t dwEntry) {
    ImagePos name = GetBoundImportModuleName(image, dwEntry);
    return name ? ReadSymbolText(image.Reader(), *name) : std::string(kUnreadableCell);
}
} // namespace

int CPeListCtrl::ShowBoundImportDirectory() {
    const CPeImage& image = GetImage();
    std::vector<CBoundImportEntry> entries;
    if (GetBoundImportEntries(image, entries) < 0)
        return 0;
    int nRows = 0;
    for (const CBoundImportEntry& entry : entries) {
        std::vector<FieldRow> rows = BuildDirectoryRows(
            image, entry.dwPos, entry.bForwarder ? kForwarderFields : kDescriptorFields);
        rows[kModuleNameRow].strNote =
            FormatNote(rows[kModuleNameRow].strNote, "Name: " + ModuleNameText(image, entry.dwPos));
        nRows += AddFieldRows(*this, rows);
    }
    return nRows;
}
