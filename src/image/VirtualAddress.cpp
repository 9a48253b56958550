/*
 * Converts virtual addresses to RVAs by subtracting ImageBase: with a base of 0x400000, 0x401000
 * gives 0x1000, and the base itself gives 0.
 */
#include "image/VirtualAddress.h"

std::optional<std::uint32_t> GetImageBase(const CPeImage& image) {
    ImagePos optional = image.GetOptionalHeader();
    if (!optional)
        return std::nullopt;
    return image.Reader().Field(*optional, pe::optional_header::kImageBase);
}

std::optional<std::uint32_t> VaToRva(const CPeImage& image, std::uint32_t dwVa) {
    auto imageBase = GetImageBase(image);
    if (dwVa == 0 || !imageBase || dwVa < *imageBase)
        return std::nullopt;
    return dwVa - *imageBase;
}
