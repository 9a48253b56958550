#include "DelayImportBuilder.h"

#include "DirectoryLayout.h"
#include "PeLayout.h"

using namespace pe_layout;

namespace {
constexpr std::uint32_t kStubBase = 0x1000;
constexpr std::uint32_t kStubSize = 0x10;

// Picks the name table value by import kind: the address passed in for a name, the ordinal with
// the ordinal flag set, or a raw value untouched. The address is ignored for the last two kinds,
// so the caller may pass a meaningless one.
std::uint32_t NameTableEntry(const CImportFunction& function, std::uint32_t dwHintNameAddress) {
    switch (function.m_nKind) {
    case CImportFunction::Kind::ByName:
        return dwHintNameAddress;
    case CImportFunction::Kind::ByOrdinal:
        return kOrdinalFlag | function.m_dwValue;
    case CImportFunction::Kind::RawThunk:
        return function.m_dwValue;
    }
    return 0;
}

// Writes one DLL's tables at dwCursor (an offset from the base RVA) and
// returns the offset behind them.
std::uint32_t WriteDllTables(ByteVector& bytes, std::uint32_t dwCursor, std::uint32_t dwBaseRva,
                             std::uint32_t dwImageBase, std::uint32_t& dwStub,
                             const CDelayImportDll& dll, CDelayImportDllLayout& layout) {
    // Added to addresses only as they are written into the bytes. The layout keeps plain RVAs in
    // both modes.
    const std::uint32_t dwBias = dll.m_bRvas ? 0 : dwImageBase;
    // One slot more than there are functions, for the closing zero: two functions take 12 bytes
    // per table.
    const auto dwArraySize = static_cast<std::uint32_t>(4 * (dll.m_functions.size() + 1));
    layout.m_dwModuleHandleRva = dwBaseRva + dwCursor;
    dwCursor += 4;
    layout.m_dwNameTableRva = dwBaseRva + dwCursor;
    const std::uint32_t dwNameTable = dwCursor;
    dwCursor += dwArraySize;
    layout.m_dwAddressTableRva = dwBaseRva + dwCursor;
    const std::uint32_t dwAddressTable = dwCursor;
    dwCursor += dwArraySize;
    for (std::size_t i = 0; i < dll.m_functions.size(); ++i) {
        const CImportFunction& function = dll.m_functions[i];
        std::uint32_t dwHintNameRva = 0;
        if (function.m_nKind == CImportFunction::Kind::ByName) {
            dwHintNameRva = dwBaseRva + dwCursor;
            PutU16(bytes, dwCursor, function.m_wHint);
            PutText(bytes, dwCursor + 2, function.m_strName);
            // Keeps hint/name records on even offsets. A record for "Beep" at 0x40 takes 2 + 5
            // bytes and ends at 0x47, so the next one starts at 0x48.
            dwCursor = static_cast<std::uint32_t>(AlignUp(bytes.size(), 2));
        }
        layout.m_hintNameRvas.push_back(dwHintNameRva);
        PutU32(bytes, dwNameTable + 4 * i, NameTableEntry(function, dwHintNameRva + dwBias));
        // The counter belongs to the caller and runs on across DLLs, so no two functions share a
        // stub address. With image base 0x400000 the first is 0x401000 and the second 0x401010.
        // These are virtual addresses whatever m_bRvas says.
        const std::uint32_t dwStubVa = dwImageBase + kStubBase + kStubSize * dwStub++;
        layout.m_addressTable.push_back(dwStubVa);
        PutU32(bytes, dwAddressTable + 4 * i, dwStubVa);
    }
    PutU32(bytes, dwAddressTable + dwArraySize - 4, 0);
    layout.m_dwNameRva = dwBaseRva + dwCursor;
    PutText(bytes, dwCursor, dll.m_strName);
    return static_cast<std::uint32_t>(bytes.size());
}

// Needs the layout already filled in by WriteDllTables. The bias must match the one used for the
// name table, or one DLL would mix RVAs with virtual addresses.
void WriteDescriptor(ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwImageBase,
                     const CDelayImportDll& dll, const CDelayImportDllLayout& layout) {
    using namespace delay_descriptor;
    const std::uint32_t dwBias = dll.m_bRvas ? 0 : dwImageBase;
    PutU32(bytes, dwAt + kAttributes, dll.m_bRvas ? 1 : 0);
    PutU32(bytes, dwAt + kDllName, layout.m_dwNameRva + dwBias);
    PutU32(bytes, dwAt + kModuleHandle, layout.m_dwModuleHandleRva + dwBias);
    PutU32(bytes, dwAt + kImportAddressTable, layout.m_dwAddressTableRva + dwBias);
    PutU32(bytes, dwAt + kImportNameTable, layout.m_dwNameTableRva + dwBias);
    PutU32(bytes, dwAt + kBoundImportAddressTable, 0);
    PutU32(bytes, dwAt + kUnloadInformationTable, 0);
    PutU32(bytes, dwAt + kTimeDateStamp, dll.m_dwTimeDateStamp);
}
} // namespace

CDelayImportDirectory BuildDelayImportDirectory(const std::vector<CDelayImportDll>& dlls,
                                                std::uint32_t dwBaseRva, std::uint32_t dwImageBase,
                                                DescriptorTerminator terminator) {
    const bool bTerminator = terminator == DescriptorTerminator::Written;
    const auto dwDescriptorsSize =
        static_cast<std::uint32_t>((dlls.size() + (bTerminator ? 1 : 0)) * delay_descriptor::kSize);
    CDelayImportDirectory directory;
    CDelayImportLayout& layout = directory.m_layout;
    layout.m_dlls.resize(dlls.size());
    // With a terminator, room for the descriptors is left in front; without one, the tables start
    // at 0 and the descriptors follow the last of them.
    std::uint32_t dwCursor = bTerminator ? dwDescriptorsSize : 0;
    std::uint32_t dwStub = 0;
    for (std::size_t i = 0; i < dlls.size(); ++i)
        dwCursor = WriteDllTables(directory.m_bytes, dwCursor, dwBaseRva, dwImageBase, dwStub,
                                  dlls[i], layout.m_dlls[i]);
    const std::uint32_t dwDescriptors = bTerminator ? 0 : dwCursor;
    layout.m_dwDescriptorsRva = dwBaseRva + dwDescriptors;
    layout.m_dwDescriptorsSize = dwDescriptorsSize;
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        const auto dwAt = dwDescriptors + static_cast<std::uint32_t>(i) * delay_descriptor::kSize;
        layout.m_dlls[i].m_dwDescriptorRva = dwBaseRva + dwAt;
        WriteDescriptor(directory.m_bytes, dwAt, dwImageBase, dlls[i], layout.m_dlls[i]);
    }
    // With an empty DLL list this is the only write, and it stretches the bytes to the full size
    // of the one closing descriptor.
    if (bTerminator)
        PutU32(directory.m_bytes, dwDescriptorsSize - 4, 0);
    return directory;
}
