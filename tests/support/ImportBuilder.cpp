/*
 * Turns a list of DLL descriptions into the bytes of an import directory and a record of the RVAs
 * where its parts ended up. BuildImportDirectory moves one cursor through the layout: it reserves
 * the thunk arrays, writes the hint/name records and DLL names, and then fills the arrays and
 * descriptors, which hold the RVAs that placing the records yields. ThunkValue turns each
 * CImportFunction into the number its thunk holds. The byte vector grows as parts are written, so
 * reserved gaps are zeros until they are filled.
 */
#include "ImportBuilder.h"

#include "PeLayout.h"

using namespace pe_layout;

CImportFunction CImportFunction::ByName(std::string strName, std::uint16_t wHint) {
    CImportFunction function;
    function.m_nKind = Kind::ByName;
    function.m_wHint = wHint;
    function.m_strName = std::move(strName);
    return function;
}

CImportFunction CImportFunction::ByOrdinal(std::uint32_t dwOrdinal) {
    CImportFunction function;
    function.m_nKind = Kind::ByOrdinal;
    function.m_dwValue = dwOrdinal;
    return function;
}

CImportFunction CImportFunction::RawThunk(std::uint32_t dwThunk) {
    CImportFunction function;
    function.m_nKind = Kind::RawThunk;
    function.m_dwValue = dwThunk;
    return function;
}

namespace {
// One thunk more than there are functions, for the zero that ends the array: two functions take 12
// bytes with 4-byte thunks and 24 with 8-byte ones.
std::uint32_t ThunkArraySize(const CImportDll& dll, std::uint32_t cbThunk) {
    return static_cast<std::uint32_t>((dll.m_functions.size() + 1) * cbThunk);
}

// An 8-byte thunk has its ordinal flag in bit 63; a raw one is written as given.
std::uint64_t ThunkValue(const CImportFunction& function, std::uint32_t dwHintNameRva,
                         std::uint32_t cbThunk) {
    switch (function.m_nKind) {
    case CImportFunction::Kind::ByName:
        return dwHintNameRva;
    case CImportFunction::Kind::ByOrdinal:
        // Ordinal 5 becomes 0x80000005 as a 4-byte thunk; as an 8-byte one its low half is 5 and
        // its high half 0x80000000. The ordinal is not cut to 16 bits.
        return (cbThunk == 8 ? kOrdinalFlag64 : kOrdinalFlag) | function.m_dwValue;
    case CImportFunction::Kind::RawThunk:
        return function.m_dwValue;
    }
    return 0;
}

void WriteThunkArray(ByteVector& bytes, std::uint32_t dwOffset, const CImportDll& dll,
                     const CImportDllLayout& layout, std::uint32_t cbThunk) {
    // The loop runs one step past the last function to write the closing zero thunk, so the index
    // is checked before either vector is read.
    for (std::size_t i = 0; i <= dll.m_functions.size(); ++i) {
        const std::uint64_t qwValue =
            i < dll.m_functions.size()
                ? ThunkValue(dll.m_functions[i], layout.m_hintNameRvas[i], cbThunk)
                : 0;
        PutU32(bytes, dwOffset + cbThunk * i, static_cast<std::uint32_t>(qwValue));
        if (cbThunk == 8)
            PutU32(bytes, dwOffset + cbThunk * i + 4, static_cast<std::uint32_t>(qwValue >> 32));
    }
}
} // namespace

CImportDirectory BuildImportDirectory(const std::vector<CImportDll>& dlls, std::uint32_t dwBaseRva,
                                      DescriptorTerminator terminator, std::uint32_t cbThunk) {
    const bool bTerminator = terminator == DescriptorTerminator::Written;
    const auto dwDescriptorsSize =
        static_cast<std::uint32_t>((dlls.size() + (bTerminator ? 1 : 0)) * kImportDescriptorSize);
    CImportDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    CImportLayout& layout = directory.m_layout;
    layout.m_dlls.resize(dlls.size());

    // Thunk arrays are reserved first and filled once the records they point to
    // have their RVAs. Offsets here are from the base RVA.
    std::uint32_t dwCursor = bTerminator ? dwDescriptorsSize : 0;
    std::vector<std::uint32_t> oftOffsets(dlls.size()), ftOffsets(dlls.size());
    // With the terminator, 4-byte thunks and one DLL importing "Foo" and "Ab" by name, the
    // descriptors fill offsets 0 to 39, the name table starts at 40, the address table at 52, the
    // two records at 64 and 70, and the DLL name at 76.
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        if (dlls[i].m_bOriginalFirstThunk) {
            oftOffsets[i] = dwCursor;
            dwCursor += ThunkArraySize(dlls[i], cbThunk);
        }
    }
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        if (dlls[i].m_bFirstThunk) {
            ftOffsets[i] = dwCursor;
            dwCursor += ThunkArraySize(dlls[i], cbThunk);
        }
    }
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        for (const CImportFunction& function : dlls[i].m_functions) {
            std::uint32_t dwHintNameRva = 0;
            if (function.m_nKind == CImportFunction::Kind::ByName) {
                dwHintNameRva = dwBaseRva + dwCursor;
                PutU16(bytes, dwCursor, function.m_wHint);
                PutText(bytes, dwCursor + 2, function.m_strName);
                // Hint/name records start on even addresses.
                dwCursor = static_cast<std::uint32_t>(AlignUp(bytes.size(), 2));
            }
            // Pushed for functions without a record too, so that the index matches m_functions
            // when WriteThunkArray looks the RVA up.
            layout.m_dlls[i].m_hintNameRvas.push_back(dwHintNameRva);
        }
    }
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        layout.m_dlls[i].m_dwNameRva = dwBaseRva + dwCursor;
        PutText(bytes, dwCursor, dlls[i].m_strName);
        dwCursor = static_cast<std::uint32_t>(bytes.size());
    }

    // Without the terminator the cursor now stands right behind the last DLL name. That offset may
    // be odd; the descriptors are not aligned.
    const std::uint32_t dwDescriptorsOffset = bTerminator ? 0 : dwCursor;
    layout.m_dwDescriptorsRva = dwBaseRva + dwDescriptorsOffset;
    layout.m_dwDescriptorsSize = dwDescriptorsSize;
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        CImportDllLayout& dllLayout = layout.m_dlls[i];
        if (dlls[i].m_bOriginalFirstThunk) {
            dllLayout.m_dwOriginalFirstThunkRva = dwBaseRva + oftOffsets[i];
            WriteThunkArray(bytes, oftOffsets[i], dlls[i], dllLayout, cbThunk);
        }
        if (dlls[i].m_bFirstThunk) {
            dllLayout.m_dwFirstThunkRva = dwBaseRva + ftOffsets[i];
            WriteThunkArray(bytes, ftOffsets[i], dlls[i], dllLayout, cbThunk);
        }
        const auto dwDescriptor =
            dwDescriptorsOffset + static_cast<std::uint32_t>(i) * kImportDescriptorSize;
        dllLayout.m_dwDescriptorRva = dwBaseRva + dwDescriptor;
        PutU32(bytes, dwDescriptor + 0, dllLayout.m_dwOriginalFirstThunkRva);
        PutU32(bytes, dwDescriptor + 4, dlls[i].m_dwTimeDateStamp);
        PutU32(bytes, dwDescriptor + 8, dlls[i].m_dwForwarderChain);
        PutU32(bytes, dwDescriptor + 12, dllLayout.m_dwNameRva);
        PutU32(bytes, dwDescriptor + 16, dllLayout.m_dwFirstThunkRva);
    }
    // When there is a DLL, its name lies behind the descriptors and has already grown the vector
    // past the terminator. With an empty list this write alone produces the 20 zero bytes.
    if (bTerminator)
        PutU32(bytes, dwDescriptorsSize - 4, 0); // room for the terminator when nothing follows
    return directory;
}
