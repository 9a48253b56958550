/*
 * Shows the TLS directory and, as a separate list, the callbacks its array names. The directory
 * has one field table for PE32 and one for PE32+, chosen by the image's format. The callback list
 * takes its entries from GetTlsCallbacks and works out each entry's own address from the array's
 * start and the entry size.
 */
#include "image/TlsWalk.h"
#include "image/VirtualAddress.h"
#include "views/AddressDetail.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <string>
#include <vector>

using namespace pe;

namespace {
// The first four fields hold virtual addresses, not RVAs, so they share VirtualAddressDetail; the
// last two are plain values without a detail function.
constexpr std::array<FieldDef, 6> kTlsFields = {{
    {tls_directory::kStartAddressOfRawData, FieldValue::Hex, "DWORD  StartAddressOfRawData",
     "TLS模板数据的开始地址", VirtualAddressDetail},
    {tls_directory::kEndAddressOfRawData, FieldValue::Hex, "DWORD  EndAddressOfRawData",
     "TLS模板数据的结束地址", VirtualAddressDetail},
    {tls_directory::kAddressOfIndex, FieldValue::Hex, "DWORD  AddressOfIndex",
     "TLS索引的地址，加载器在这里写入索引", VirtualAddressDetail},
    {tls_directory::kAddressOfCallBacks, FieldValue::Hex, "DWORD  AddressOfCallBacks",
     "TLS回调函数数组的地址，数组以0结尾", VirtualAddressDetail},
    {tls_directory::kSizeOfZeroFill, FieldValue::Hex, "DWORD  SizeOfZeroFill",
     "模板数据之后填0的字节数"},
    {tls_directory::kCharacteristics, FieldValue::Hex, "DWORD  Characteristics",
     "特征。对齐方式，其余保留"},
}};

// PE32+: the four addresses 8 bytes wide.
constexpr std::array<FieldDef, 6> kTls64Fields = {{
    {tls_directory64::kStartAddressOfRawData, FieldValue::Hex, "ULONGLONG  StartAddressOfRawData",
     "TLS模板数据的开始地址", VirtualAddressDetail},
    {tls_directory64::kEndAddressOfRawData, FieldValue::Hex, "ULONGLONG  EndAddressOfRawData",
     "TLS模板数据的结束地址", VirtualAddressDetail},
    {tls_directory64::kAddressOfIndex, FieldValue::Hex, "ULONGLONG  AddressOfIndex",
     "TLS索引的地址，加载器在这里写入索引", VirtualAddressDetail},
    {tls_directory64::kAddressOfCallBacks, FieldValue::Hex, "ULONGLONG  AddressOfCallBacks",
     "TLS回调函数数组的地址，数组以0结尾", VirtualAddressDetail},
    {tls_directory64::kSizeOfZeroFill, FieldValue::Hex, "DWORD  SizeOfZeroFill",
     "模板数据之后填0的字节数"},
    {tls_directory64::kCharacteristics, FieldValue::Hex, "DWORD  Characteristics",
     "特征。对齐方式，其余保留"},
}};
} // namespace

int CPeListCtrl::ShowTlsDirectory() {
    const CPeImage& image = GetImage();
    // IsLoaded is tested before the reader is used; an image that is not loaded falls through to
    // the 32-bit table.
    if (image.IsLoaded() && IsPe32Plus(image.Reader()))
        return ShowFieldTable(GetTlsDirectory(image), FieldPlace::Section, kTls64Fields);
    return ShowFieldTable(GetTlsDirectory(image), FieldPlace::Section, kTlsFields);
}

int CPeListCtrl::ShowTlsCallbackList() {
    const CPeImage& image = GetImage();
    std::vector<std::uint64_t> callbacks;
    WalkCut cut;
    // With no callback found the list stays empty, without even a row for the cut.
    if (GetTlsCallbacks(image, callbacks, &cut) <= 0)
        return 0;
    // Dereferenced without a test because the return above leaves only images whose callback array
    // gave at least one entry.
    const std::uint32_t dwArray = *GetTlsCallbackArray(image);
    const std::uint32_t cbEntry = GetTlsCallbackSize(image);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        // Position of the entry itself, not of the function it names: with the array at RVA 0x3000
        // and 8-byte entries, entry 2 lies at 0x3010.
        const std::uint64_t qwPos = dwArray + std::uint64_t{cbEntry} * i;
        // A callback outside the image's address range may have no RVA; its row stays, with the
        // RVA and section cells marked unreadable.
        auto rva = VaToRva(image, callbacks[i]);
        AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos),
                FormatHex(callbacks[i], static_cast<int>(cbEntry)), FormatHexOrUnreadable(rva, 4),
                rva ? image.GetSectionNameOfRva(*rva) : std::string(kUnreadableCell)});
    }
    // Added after the callbacks and left out of the returned count.
    AddWalkCutRow(cut);
    return static_cast<int>(callbacks.size());
}
