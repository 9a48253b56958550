#include "image/VirtualAddress.h"

std::optional<std::uint64_t> GetImageBase(const CPeImage& image) {
    ImagePos optional = image.GetOptionalHeader();
    if (!optional)
        return std::nullopt;
    const pe::CField field = IsPe32Plus(image.Reader()) ? pe::optional_header64::kImageBase
                                                        : pe::optional_header::kImageBase;
    return image.Reader().Field64(*optional, field);
}

std::optional<std::uint32_t> VaToRva(const CPeImage& image, std::uint64_t qwVa) {
    auto imageBase = GetImageBase(image);
    if (qwVa == 0 || !imageBase || qwVa < *imageBase || qwVa - *imageBase > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(qwVa - *imageBase);
}
