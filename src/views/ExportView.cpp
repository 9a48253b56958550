#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
enum class ExportNote { Fixed, TimeStamp, ModuleName };

struct ExportField {
    std::uint32_t dwOffset;
    std::uint32_t nWidth; // 2 or 4 bytes; both are shown with eight digits
    const char* pszDefinition;
    const char* pszNote; // the label of FormatNote unless the note is fixed
    ExportNote eNote;
};

constexpr std::array<ExportField, 11> kExportFields = {{
    {0, 4, "DWORD  Characteristics", "特性。没有被使用，通常为0", ExportNote::Fixed},
    {4, 4, "DWORD  TimeDateStamp", "创建时间", ExportNote::TimeStamp},
    {8, 2, "WORD   MajorVersion", "主版本号", ExportNote::Fixed},
    {10, 2, "WORD   MinorVersion", "次版本号", ExportNote::Fixed},
    {12, 4, "DWORD  Name", "导出DLL名字地址", ExportNote::ModuleName},
    {16, 4, "DWORD  Base", "基址", ExportNote::Fixed},
    {20, 4, "DWORD  NumberOfFunctions", "输出条目数", ExportNote::Fixed},
    {24, 4, "DWORD  NumberOfNames", "输出名称数", ExportNote::Fixed},
    {28, 4, "DWORD  AddressOfFunctions", "指向输出条目列表的地址", ExportNote::Fixed},
    {32, 4, "DWORD  AddressOfNames", "指向符号名称数组的地址", ExportNote::Fixed},
    {36, 4, "DWORD  AddressOfNameOrdinals", "名字序数数组的地址", ExportNote::Fixed},
}};

constexpr std::uint32_t kOffsetBase = 16;
// Name ordinal and name of a function that has no name.
constexpr const char* kNoName = "-";

std::optional<std::uint32_t> ReadField(const CImageReader& reader, std::uint64_t qwPos,
                                       std::uint32_t nWidth) {
    if (nWidth == 2)
        return reader.U16(qwPos);
    return reader.U32(qwPos);
}

std::string ExportNoteText(const CPeImage& image, const ExportField& field,
                           std::optional<std::uint32_t> value) {
    switch (field.eNote) {
    case ExportNote::Fixed:
        break;
    case ExportNote::TimeStamp:
        return FormatNote(field.pszNote, value ? FormatTimeStamp(*value) : kUnreadableCell);
    case ExportNote::ModuleName: {
        // Name 0 records no module name; it is shown like one that cannot be read.
        ImagePos name = image.GetExportDllName();
        std::string strName = name ? ReadSymbolText(image.Reader(), *name) : kUnreadableCell;
        return FormatNote(field.pszNote, "Name: " + strName);
    }
    }
    return field.pszNote;
}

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

int CPeListCtrl::ShowExportDirectory() {
    const CPeImage& image = GetImage();
    ImagePos directory = image.GetExportDirectory();
    if (!directory)
        return 0;
    for (const ExportField& field : kExportFields) {
        const std::uint64_t qwPos = std::uint64_t{*directory} + field.dwOffset;
        auto value = ReadField(image.Reader(), qwPos, field.nWidth);
        AddFieldRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos), field.pszDefinition,
                     FormatHexOrUnreadable(value, 4), ExportNoteText(image, field, value)});
    }
    return static_cast<int>(kExportFields.size());
}

int CPeListCtrl::ShowExportFunctionList() {
    const CPeImage& image = GetImage();
    if (!image.HasExportDirectory())
        return 0;
    // A list that cannot be filled stays empty; its code does not matter here.
    std::vector<std::uint32_t> functionRvas;
    std::vector<std::uint32_t> nameRvas;
    std::vector<std::uint16_t> nameOrdinals;
    image.GetExportFunctionRvas(functionRvas);
    image.GetExportNameRvas(nameRvas);
    image.GetExportNameOrdinals(nameOrdinals);
    // The function array lies behind Base, so Base is readable whenever it is.
    auto base = image.Reader().U32(std::uint64_t{*image.GetExportDirectory()} + kOffsetBase);
    if (!base)
        return 0;

    const std::vector<std::int64_t> firstName =
        FirstNameOfFunctions(functionRvas.size(), nameOrdinals);
    ReserveRows(functionRvas.size());
    std::string strCutName;
    for (std::size_t i = 0; i < functionRvas.size(); ++i) {
        const std::uint32_t dwIndex = static_cast<std::uint32_t>(i);
        CShortText nameOrdinal;
        std::string_view name = kNoName;
        const std::int64_t j = firstName[i];
        if (j >= 0 && static_cast<std::size_t>(j) < nameRvas.size()) {
            nameOrdinal = HexText(dwIndex, 2);
            name =
                SymbolTextView(image.Reader(), nameRvas[static_cast<std::size_t>(j)], strCutName);
        } else {
            nameOrdinal.Append(kNoName);
        }
        AddRow({FileAddressText(image, functionRvas[i]), AddressText(functionRvas[i]),
                HexText(dwIndex + *base, 2), nameOrdinal, name});
    }
    return static_cast<int>(functionRvas.size());
}
