// The imphash as it is commonly computed: for each import, in descriptor and
// thunk order, "dll.function" lower-cased, where the DLL's extension is
// dropped when it is .dll, .ocx or .sys, and a function imported by ordinal
// is named from the known tables or "ordN"; the pairs joined by commas, then MD5.

#include "cmn/AsciiCase.h"
#include "cmn/platform/Digest.h"
#include "image/FileInformation.h"
#include "image/OrdinalNames.h"

#include <array>

using namespace pe;

namespace {
// Longer than any name a loader resolves; a name without its zero is skipped.
constexpr std::size_t kMaxImportNameLength = 4096;

std::string Lower(std::string_view text) {
    std::string strLower(text);
    for (char& ch : strLower)
        ch = FoldAsciiCase(ch);
    return strLower;
}

std::string DllStem(const std::string& strDllLower) {
    static constexpr std::array<std::string_view, 3> kDropped{".dll", ".ocx", ".sys"};
    const std::size_t nDot = strDllLower.rfind('.');
    if (nDot != std::string::npos)
        for (std::string_view ext : kDropped)
            if (std::string_view(strDllLower).substr(nDot) == ext)
                return strDllLower.substr(0, nDot);
    return strDllLower;
}
} // namespace

std::string ImphashText(const CPeImage& image) {
    const CImageReader& reader = image.Reader();
    ImportDescriptorList descriptors;
    image.GetImportDescriptors(descriptors);
    std::string strText;
    std::vector<std::uint64_t> thunks;
    const std::uint32_t cbThunk = GetThunkSize(reader);
    for (std::size_t nIndex = 0; nIndex < descriptors.size(); ++nIndex) {
        const std::uint32_t dwDescriptor = descriptors[nIndex];
        auto dllName = image.GetImportDllName(dwDescriptor);
        auto dll = dllName ? reader.Text(*dllName, kMaxImportNameLength) : std::nullopt;
        if (!dll || dll->bCut)
            continue;
        const std::string strDll = Lower(dll->strText);
        const std::string strStem = DllStem(strDll);
        // The lookup table, as the loader prefers it; the address table when
        // there is none.
        ImagePos array = image.GetOriginalFirstThunkArray(dwDescriptor);
        if (!array)
            array = image.GetFirstThunkArray(dwDescriptor);
        image.GetImportThunkValues(static_cast<std::int32_t>(nIndex), array, thunks);
        for (std::uint64_t qwThunk : thunks) {
            std::string strFunction;
            if (IsOrdinalThunk(qwThunk, cbThunk)) {
                strFunction = OrdinalImportName(strDll, GetThunkOrdinal(qwThunk) & 0xFFFFu);
            } else {
                auto name = reader.Text(std::uint64_t{GetThunkNameRva(qwThunk, cbThunk)} + 2,
                                        kMaxImportNameLength);
                if (!name || name->bCut || name->strText.empty())
                    continue;
                strFunction = name->strText;
            }
            if (!strText.empty())
                strText.push_back(',');
            strText += strStem;
            strText.push_back('.');
            strText += Lower(strFunction);
        }
    }
    return strText;
}

std::string ComputeImphash(const CPeImage& image) {
    ImportDescriptorList descriptors;
    if (image.GetImportDescriptors(descriptors) <= 0)
        return {};
    return DigestHexOf(DigestKind::Md5, ImphashText(image));
}
