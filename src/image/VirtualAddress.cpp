#include "image/VirtualAddress.h"

#include "image/DirectoryLayout.h"

std::optional<std::uint32_t> GetImageBase(const CPeImage& image) {
    ImagePos optional = image.GetOptionalHeader();
    if (!optional)
        return std::nullopt;
    return image.Reader().U32(std::uint64_t{*optional} + pe::kOptionalImageBase);
}

std::optional<std::uint32_t> VaToRva(const CPeImage& image, std::uint32_t dwVa) {
    auto imageBase = GetImageBase(image);
    if (dwVa == 0 || !imageBase || dwVa < *imageBase)
        return std::nullopt;
    return dwVa - *imageBase;
}
