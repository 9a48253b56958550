#include "image/DirectoryLayout.h"
#include "image/TlsWalk.h"
#include "image/VirtualAddress.h"
#include "views/DirectoryFieldTable.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <string>
#include <vector>

namespace {
using namespace pe::tls_dir;

constexpr std::array<DirectoryFieldDef, 6> kTlsFields = {{
    {{kStartAddressOfRawData, FieldValue::Hex, 4, "DWORD  StartAddressOfRawData",
      "TLS模板数据的开始地址"},
     FieldAddress::VirtualAddress},
    {{kEndAddressOfRawData, FieldValue::Hex, 4, "DWORD  EndAddressOfRawData",
      "TLS模板数据的结束地址"},
     FieldAddress::VirtualAddress},
    {{kAddressOfIndex, FieldValue::Hex, 4, "DWORD  AddressOfIndex",
      "TLS索引的地址，加载器在这里写入索引"},
     FieldAddress::VirtualAddress},
    {{kAddressOfCallBacks, FieldValue::Hex, 4, "DWORD  AddressOfCallBacks",
      "TLS回调函数数组的地址，数组以0结尾"},
     FieldAddress::VirtualAddress},
    {{kSizeOfZeroFill, FieldValue::Hex, 4, "DWORD  SizeOfZeroFill", "模板数据之后填0的字节数"}},
    {{kCharacteristics, FieldValue::Hex, 4, "DWORD  Characteristics", "特征。对齐方式，其余保留"}},
}};

constexpr std::uint32_t kCallbackSize = 4;
} // namespace

int CPeListCtrl::ShowTlsDirectory() {
    const CPeImage& image = GetImage();
    ImagePos directory = GetTlsDirectory(image);
    if (!directory)
        return 0;
    return AddFieldRows(*this, BuildDirectoryRows(image, *directory, kTlsFields));
}

int CPeListCtrl::ShowTlsCallbackList() {
    const CPeImage& image = GetImage();
    std::vector<std::uint32_t> callbacks;
    if (GetTlsCallbacks(image, callbacks) <= 0)
        return 0;
    const std::uint32_t dwArray = *GetTlsCallbackArray(image);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        const std::uint64_t qwPos = dwArray + std::uint64_t{kCallbackSize} * i;
        auto rva = VaToRva(image, callbacks[i]);
        AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos), FormatHex(callbacks[i], 4),
                FormatHexOrUnreadable(rva, 4),
                rva ? image.GetSectionNameOfRva(*rva) : std::string(kUnreadableCell)});
    }
    return static_cast<int>(callbacks.size());
}
