#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kExpName = 12;
constexpr std::uint32_t kExpNumberOfFunctions = 20;
constexpr std::uint32_t kExpNumberOfNames = 24;
constexpr std::uint32_t kExpAddressOfFunctions = 28;
constexpr std::uint32_t kExpAddressOfNames = 32;
constexpr std::uint32_t kExpAddressOfNameOrdinals = 36;

// Copies count entries of an export array, but never more than lie in the buffer
// or than the limit allows. -1 without a directory, -2 for a zero RVA or count.
template <typename Entry>
std::int32_t CopyExportArray(const CImageReader& image, ImagePos directory, std::uint32_t fieldRva,
                             std::uint32_t fieldCount, std::uint32_t dwLimit,
                             std::vector<Entry>& entries) {
    entries.clear();
    if (!directory)
        return -1;
    auto rva = image.U32(std::uint64_t{*directory} + fieldRva);
    auto count = image.U32(std::uint64_t{*directory} + fieldCount);
    if (!rva || !count || *rva == 0 || *count == 0)
        return -2;
    std::uint64_t n =
        std::min<std::uint64_t>({*count, dwLimit, image.ItemsThatFit(*rva, sizeof(Entry))});
    entries.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t at = *rva + i * sizeof(Entry);
        entries.push_back(static_cast<Entry>(sizeof(Entry) == 2 ? *image.U16(at) : *image.U32(at)));
    }
    return static_cast<std::int32_t>(n);
}
} // namespace

ImagePos CPeImage::GetExportDirectory() const {
    return IsLoaded() ? GetDataDirectory(m_reader, pe::kDirExport) : std::nullopt;
}

bool CPeImage::HasExportDirectory() const {
    return IsLoaded() && GetExportDirectory().has_value();
}

ImagePos CPeImage::GetExportDllName() const {
    ImagePos directory = GetExportDirectory();
    if (!directory)
        return std::nullopt;
    auto name = m_reader.U32(std::uint64_t{*directory} + kExpName);
    if (!name || *name == 0 || *name >= m_reader.Size())
        return std::nullopt;
    return *name;
}

std::int32_t CPeImage::GetExportFunctionRvas(std::vector<std::uint32_t>& rvas) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kExpAddressOfFunctions,
                           kExpNumberOfFunctions, walk_limits::kMaxExportFunctions, rvas);
}

std::int32_t CPeImage::GetExportNameRvas(std::vector<std::uint32_t>& rvas) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kExpAddressOfNames, kExpNumberOfNames,
                           walk_limits::kMaxExportNames, rvas);
}

std::int32_t CPeImage::GetExportNameOrdinals(std::vector<std::uint16_t>& ordinals) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kExpAddressOfNameOrdinals,
                           kExpNumberOfNames, walk_limits::kMaxExportNames, ordinals);
}
