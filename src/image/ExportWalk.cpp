#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <algorithm>

using namespace pe;

namespace {
static_assert(sizeof(std::uint32_t) == export_directory::kFunctionSize);
static_assert(sizeof(std::uint32_t) == export_directory::kNameSize);
static_assert(sizeof(std::uint16_t) == export_directory::kNameOrdinalSize);

// Copies count entries of an export array, but never more than lie in the buffer
// or than the limit allows. -1 without a directory, -2 for a zero RVA or count.
template <typename Entry>
std::int32_t CopyExportArray(const CImageReader& image, ImagePos directory, CField arrayField,
                             CField countField, std::uint32_t dwLimit,
                             std::vector<Entry>& entries) {
    entries.clear();
    if (!directory)
        return -1;
    auto rva = image.Field(*directory, arrayField);
    auto count = image.Field(*directory, countField);
    if (!rva || !count || *rva == 0 || *count == 0)
        return -2;
    std::uint64_t n =
        std::min<std::uint64_t>({*count, dwLimit, image.ItemsThatFit(*rva, sizeof(Entry))});
    entries.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        auto entry = image.Number(*rva + i * sizeof(Entry), sizeof(Entry));
        if (!entry)
            break;
        entries.push_back(static_cast<Entry>(*entry));
    }
    return static_cast<std::int32_t>(entries.size());
}
} // namespace

ImagePos CPeImage::GetExportDirectory() const {
    return IsLoaded() ? GetDataDirectory(m_reader, data_directory::kExport) : std::nullopt;
}

bool CPeImage::HasExportDirectory() const {
    return IsLoaded() && GetExportDirectory().has_value();
}

ImagePos CPeImage::GetExportDllName() const {
    ImagePos directory = GetExportDirectory();
    if (!directory)
        return std::nullopt;
    auto name = m_reader.Field(*directory, export_directory::kName);
    if (!name || *name == 0 || *name >= m_reader.Size())
        return std::nullopt;
    return *name;
}

std::int32_t CPeImage::GetExportFunctionRvas(std::vector<std::uint32_t>& rvas) const {
    return CopyExportArray(m_reader, GetExportDirectory(), export_directory::kAddressOfFunctions,
                           export_directory::kNumberOfFunctions, walk_limits::kMaxExportFunctions,
                           rvas);
}

std::int32_t CPeImage::GetExportNameRvas(std::vector<std::uint32_t>& rvas) const {
    return CopyExportArray(m_reader, GetExportDirectory(), export_directory::kAddressOfNames,
                           export_directory::kNumberOfNames, walk_limits::kMaxExportNames, rvas);
}

std::int32_t CPeImage::GetExportNameOrdinals(std::vector<std::uint16_t>& ordinals) const {
    return CopyExportArray(m_reader, GetExportDirectory(), export_directory::kAddressOfNameOrdinals,
                           export_directory::kNumberOfNames, walk_limits::kMaxExportNames,
                           ordinals);
}
