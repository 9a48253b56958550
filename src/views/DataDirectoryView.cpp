/*
 * Shows the data directories as address and size rows. MakeDataDirectoryFields combines the fixed
 * layout of an entry with the texts of kDirectoryNotes at compile time, and ShowDataDirectory
 * applies the resulting table to the array's position in the headers.
 */
#include "cmn/PeFormat.h"
#include "views/FieldTable.h"
#include "views/PeListCtrl.h"

#include <array>

using namespace pe;

namespace {
struct DirectoryNotes {
    const char* pszAddressNote;
    const char* pszSizeNote;
};
// The position in this array is the directory's index, so the order must follow the PE format: 0
// is the export table, 1 the import table, 4 the security data.
constexpr std::array<DirectoryNotes, data_directory::kCount> kDirectoryNotes = {{
    {"输出表(Export Table)地址", "输出表(Export Table)大小"},
    {"输入表(Import Table)地址", "输入表(Import Table)大小"},
    {"资源(Resource)地址", "资源(Resource)大小"},
    {"异常数据(Exception)地址", "异常数据(Exception)大小"},
    {"安全数据(Security)地址", "安全数据(Security)大小"},
    {"重定位表(Relocation)地址", "重定位(Relocation)大小"},
    {"调试数据(Debug)地址", "调试数据(Debug)大小"},
    {"版权数据(Copyright)地址", "版权数据(Copyright)大小"},
    {"全局指针(Globalptr)地址", "全局指针(Globalptr)大小"},
    {"TLS表地址", "TLS表大小"},
    {"载入配置(Load Config)地址", "载入配置(Load Config)大小"},
    {"绑定输入(Bound Import)地址", "绑定输入(Bound Import)大小"},
    {"输入地址表(Import Address Table)地址", "输入地址表(Import Address Table)大小"},
    {"延迟装入数据(Delay Import)地址", "延迟装入数据(Delay Import)大小"},
    {"COM地址", "COM大小"},
    {"保留", "保留"},
}};

// Two rows per entry, VirtualAddress then Size, for all 16 entries whatever
// NumberOfRvaAndSizes says.
constexpr std::array<FieldDef, 2 * data_directory::kCount> MakeDataDirectoryFields() {
    std::array<FieldDef, 2 * data_directory::kCount> fields{};
    for (std::uint32_t i = 0; i < data_directory::kCount; ++i) {
        // Entries are 8 bytes each. For i = 1 the entry starts at 8, its address is at 8 and its
        // size at 12, and they become fields 2 and 3.
        const CField entry{data_directory::kSize * i, data_directory::kSize};
        fields[2 * i] = {Within(entry, data_directory::kVirtualAddress), FieldValue::Hex,
                         "DWORD  VirtualAddress", kDirectoryNotes[i].pszAddressNote};
        fields[2 * i + 1] = {Within(entry, data_directory::kDirectorySize), FieldValue::Hex,
                             "DWORD  Size", kDirectoryNotes[i].pszSizeNote};
    }
    return fields;
}
// Evaluated by the compiler, so an index outside either array would stop the build.
constexpr auto kDataDirectoryFields = MakeDataDirectoryFields();
} // namespace

int CPeListCtrl::ShowDataDirectory() {
    const CPeImage& image = GetImage();
    // An image that is not loaded gives an empty position instead of a read of its headers.
    return ShowFieldTable(image.IsLoaded() ? GetDataDirectoryArray(image.Reader()) : std::nullopt,
                          FieldPlace::Header, kDataDirectoryFields);
}
