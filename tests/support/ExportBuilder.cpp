/*
 * Builds an export directory's bytes and a layout of where each part landed. Room for the
 * directory and its three arrays is reserved first, the texts are appended behind them, and only
 * then are the arrays and header fields filled in, because they hold the RVAs of those texts.
 */
#include "ExportBuilder.h"

#include "PeLayout.h"

using namespace pe_layout;

CExportFunction CExportFunction::Forwarder(std::string strTarget) {
    // The 0 is a placeholder: BuildExportDirectory puts the text's RVA in its place, but only if
    // the text is not empty.
    CExportFunction function(0);
    function.m_strForwarder = std::move(strTarget);
    return function;
}

CExportDirectory BuildExportDirectory(const CExportSpec& spec, std::uint32_t dwBaseRva) {
    const auto dwFunctionCount = static_cast<std::uint32_t>(spec.m_functions.size());
    const auto dwNameCount = static_cast<std::uint32_t>(spec.m_names.size());
    const std::uint32_t dwFunctionsOffset = kExportDirectorySize;
    const std::uint32_t dwNamesOffset = dwFunctionsOffset + 4 * dwFunctionCount;
    const std::uint32_t dwNameOrdinalsOffset = dwNamesOffset + 4 * dwNameCount;

    CExportDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    CExportLayout& layout = directory.m_layout;
    layout.m_dwDirectoryRva = dwBaseRva;
    layout.m_dwFunctionsRva = dwBaseRva + dwFunctionsOffset;
    layout.m_dwNamesRva = dwBaseRva + dwNamesOffset;
    layout.m_dwNameOrdinalsRva = dwBaseRva + dwNameOrdinalsOffset;

    // Texts start behind the arrays: three functions and two names take 12 + 8 + 4 = 24 bytes
    // after the directory.
    std::uint32_t dwCursor = dwNameOrdinalsOffset + 2 * dwNameCount;
    bytes.resize(dwCursor, 0);
    // Appends a text at the cursor and returns its RVA, so the order of the calls below is the
    // order of the texts in the bytes.
    auto PlaceText = [&](const std::string& strText) {
        std::uint32_t dwRva = dwBaseRva + dwCursor;
        PutText(bytes, dwCursor, strText);
        dwCursor = static_cast<std::uint32_t>(bytes.size());
        return dwRva;
    };
    layout.m_dwModuleNameRva = PlaceText(spec.m_strModuleName);
    for (const CExportName& name : spec.m_names)
        layout.m_nameRvas.push_back(PlaceText(name.m_strName));
    for (const CExportFunction& function : spec.m_functions)
        layout.m_functionRvas.push_back(function.m_strForwarder.empty()
                                            ? function.m_dwRva
                                            : PlaceText(function.m_strForwarder));
    // Measured after the last forwarder text. A loader takes a function RVA inside the directory's
    // range for a forwarder, so a smaller size could turn one into a code address.
    layout.m_dwSize = static_cast<std::uint32_t>(bytes.size());

    for (std::uint32_t i = 0; i < dwFunctionCount; ++i)
        PutU32(bytes, dwFunctionsOffset + 4 * i, layout.m_functionRvas[i]);
    for (std::uint32_t i = 0; i < dwNameCount; ++i) {
        PutU32(bytes, dwNamesOffset + 4 * i, layout.m_nameRvas[i]);
        PutU16(bytes, dwNameOrdinalsOffset + 2 * i, spec.m_names[i].m_wFunctionIndex);
    }

    PutU32(bytes, 0, spec.m_dwCharacteristics);
    PutU32(bytes, 4, spec.m_dwTimeDateStamp);
    PutU16(bytes, 8, spec.m_wMajorVersion);
    PutU16(bytes, 10, spec.m_wMinorVersion);
    // An override changes only the field in the directory; the layout still reports the computed
    // place, so a test can compare the two.
    PutU32(bytes, 12, spec.m_dwNameRva.value_or(layout.m_dwModuleNameRva));
    PutU32(bytes, 16, spec.m_dwBase);
    PutU32(bytes, 20, spec.m_dwNumberOfFunctions.value_or(dwFunctionCount));
    PutU32(bytes, 24, spec.m_dwNumberOfNames.value_or(dwNameCount));
    PutU32(bytes, 28, spec.m_dwAddressOfFunctions.value_or(layout.m_dwFunctionsRva));
    PutU32(bytes, 32, spec.m_dwAddressOfNames.value_or(layout.m_dwNamesRva));
    PutU32(bytes, 36, spec.m_dwAddressOfNameOrdinals.value_or(layout.m_dwNameOrdinalsRva));
    return directory;
}
