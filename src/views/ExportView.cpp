#include "image/NameBudget.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace pe;

namespace {
// Name 0 records no module name; it is shown like one that cannot be read.
std::string ModuleNameDetail(const CFieldContext& context) {
    ImagePos name = context.image.GetExportDllName();
    return "Name: " +
           (name ? ReadNameText(context.image.Reader(), *name, kSymbolName) : kUnreadableCell);
}

// The two 16-bit fields are shown with eight digits as well.
constexpr std::array<FieldDef, 11> kExportFields = {{
    {export_directory::kCharacteristics, FieldValue::HexDword, "DWORD  Characteristics",
     "特性。没有被使用，通常为0"},
    {export_directory::kTimeDateStamp, FieldValue::HexDword, "DWORD  TimeDateStamp", "创建时间",
     DecodeValue<FormatTimeStamp>},
    {export_directory::kMajorVersion, FieldValue::HexDword, "WORD   MajorVersion", "主版本号"},
    {export_directory::kMinorVersion, FieldValue::HexDword, "WORD   MinorVersion", "次版本号"},
    {export_directory::kName, FieldValue::HexDword, "DWORD  Name", "导出DLL名字地址",
     ModuleNameDetail},
    {export_directory::kBase, FieldValue::HexDword, "DWORD  Base", "基址"},
    {export_directory::kNumberOfFunctions, FieldValue::HexDword, "DWORD  NumberOfFunctions",
     "输出条目数"},
    {export_directory::kNumberOfNames, FieldValue::HexDword, "DWORD  NumberOfNames", "输出名称数"},
    {export_directory::kAddressOfFunctions, FieldValue::HexDword, "DWORD  AddressOfFunctions",
     "指向输出条目列表的地址"},
    {export_directory::kAddressOfNames, FieldValue::HexDword, "DWORD  AddressOfNames",
     "指向符号名称数组的地址"},
    {export_directory::kAddressOfNameOrdinals, FieldValue::HexDword, "DWORD  AddressOfNameOrdinals",
     "名字序数数组的地址"},
}};

// Name ordinal and name of a function that has no name.
constexpr const char* kNoName = "-";

// For each function index, the first position in the name-ordinal list that
// names it, or -1: one pass over the names instead of one scan per function.
std::vector<std::int64_t> FirstNameOfFunctions(std::size_t nFunctions,
                                               const std::vector<std::uint16_t>& nameOrdinals) {
    std::vector<std::int64_t> firstName(nFunctions, -1);
    for (std::size_t j = 0; j < nameOrdinals.size(); ++j) {
        std::size_t nFunction = nameOrdinals[j];
        // An ordinal beyond the function array names no function.
        if (nFunction < nFunctions && firstName[nFunction] < 0)
            firstName[nFunction] = static_cast<std::int64_t>(j);
    }
    return firstName;
}
} // namespace

int ShowExportDirectory(const CPeDocument& document, CViewRows& out) {
    return ShowFieldTable(document, out, document.Image().GetExportDirectory(), FieldPlace::Section,
                          kExportFields);
}

int ShowExportFunctionList(const CPeDocument& document, CViewRows& out) {
    const CPeImage& image = document.Image();
    ImagePos directory = image.GetExportDirectory();
    if (!directory)
        return 0;
    // A list that cannot be filled stays empty; its code does not matter here.
    std::vector<std::uint32_t> functionRvas;
    std::vector<std::uint32_t> nameRvas;
    std::vector<std::uint16_t> nameOrdinals;
    WalkCut cut;
    image.GetExportFunctionRvas(functionRvas, &cut);
    image.GetExportNameRvas(nameRvas);
    image.GetExportNameOrdinals(nameOrdinals);
    // The function array lies behind Base, so Base is readable whenever it is.
    auto base = image.Reader().Field(*directory, export_directory::kBase);
    if (!base)
        return 0;

    const std::vector<std::int64_t> firstName =
        FirstNameOfFunctions(functionRvas.size(), nameOrdinals);
    out.ReserveRows(functionRvas.size() + 1);
    std::string strCutName;
    // Names may all point at one long text: the list stops at the function
    // whose name would pass the budget.
    CNameBudget names;
    for (std::size_t i = 0; i < functionRvas.size(); ++i) {
        const std::uint32_t dwIndex = static_cast<std::uint32_t>(i);
        CShortText nameOrdinal;
        std::string_view name = kNoName;
        const std::int64_t j = firstName[i];
        if (j >= 0 && static_cast<std::size_t>(j) < nameRvas.size()) {
            const std::uint32_t dwName = nameRvas[static_cast<std::size_t>(j)];
            if (!names.TakeName(image.Reader(), dwName)) {
                cut = CWalkCut{"kMaxNameBytesInDirectory", dwIndex,
                               cut ? cut->qwClaimed : functionRvas.size()};
                TraceWalkCut("export functions", *cut);
                out.AddWalkCutRow(cut);
                return static_cast<int>(i);
            }
            nameOrdinal = HexText(dwIndex, 2);
            name = NameTextView(image.Reader(), dwName, kSymbolName, strCutName);
        } else {
            nameOrdinal.Append(kNoName);
        }
        out.AddRow({FileAddressText(image, functionRvas[i]), AddressText(functionRvas[i]),
                    HexText(dwIndex + *base, 2), nameOrdinal, name});
    }
    out.AddWalkCutRow(cut);
    return static_cast<int>(functionRvas.size());
}
