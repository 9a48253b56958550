#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <algorithm>

using namespace pe;

namespace {
static_assert(sizeof(std::uint32_t) == export_directory::kFunctionSize);
static_assert(sizeof(std::uint32_t) == export_directory::kNameSize);
static_assert(sizeof(std::uint16_t) == export_directory::kNameOrdinalSize);

// An array the directory points at, with the field that counts its entries
// and the limit that caps them.
struct CExportArray {
    const char* pszName;
    CField array;
    CField count;
    std::uint32_t dwLimit;
    const char* pszLimit;
};
constexpr CExportArray kFunctionArray{"AddressOfFunctions", export_directory::kAddressOfFunctions,
                                      export_directory::kNumberOfFunctions,
                                      walk_limits::kMaxExportFunctions, "kMaxExportFunctions"};
constexpr CExportArray kNameArray{"AddressOfNames", export_directory::kAddressOfNames,
                                  export_directory::kNumberOfNames, walk_limits::kMaxExportNames,
                                  "kMaxExportNames"};
constexpr CExportArray kNameOrdinalArray{
    "AddressOfNameOrdinals", export_directory::kAddressOfNameOrdinals,
    export_directory::kNumberOfNames, walk_limits::kMaxExportNames, "kMaxExportNames"};

// The limit cuts the array only where the buffer holds more than it lets through.
WalkCut LimitCut(const CExportArray& spec, std::uint32_t dwCount, std::uint64_t nInBuffer) {
    if (dwCount <= spec.dwLimit || nInBuffer <= spec.dwLimit)
        return std::nullopt;
    return CWalkCut{spec.pszLimit, spec.dwLimit, dwCount};
}

// Copies count entries of an export array, but never more than lie in the buffer
// or than the limit allows. -1 without a directory, -2 for a zero RVA or count.
template <typename Entry>
std::int32_t CopyExportArray(const CImageReader& image, ImagePos directory,
                             const CExportArray& spec, std::vector<Entry>& entries, WalkCut* pCut) {
    entries.clear();
    if (pCut != nullptr)
        pCut->reset();
    if (!directory)
        return -1;
    auto rva = image.Field(*directory, spec.array);
    auto count = image.Field(*directory, spec.count);
    if (!rva || !count || *rva == 0 || *count == 0)
        return -2;
    const std::uint64_t nInBuffer = image.ItemsThatFit(*rva, sizeof(Entry));
    // No more than the limit, a 32-bit count, so the size_t of a 32-bit build holds it.
    const auto n =
        static_cast<std::size_t>(std::min<std::uint64_t>({*count, spec.dwLimit, nInBuffer}));
    entries.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) { // 64 bits: the offset sums below must not wrap
        auto entry = image.Number(*rva + i * sizeof(Entry), sizeof(Entry));
        if (!entry)
            break;
        entries.push_back(static_cast<Entry>(*entry));
    }
    if (WalkCut cut = LimitCut(spec, *count, nInBuffer)) {
        TraceWalkCut(spec.pszName, *cut);
        if (pCut != nullptr)
            *pCut = cut;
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

std::int32_t CPeImage::GetExportFunctionRvas(std::vector<std::uint32_t>& rvas,
                                             WalkCut* pCut) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kFunctionArray, rvas, pCut);
}

std::int32_t CPeImage::GetExportNameRvas(std::vector<std::uint32_t>& rvas, WalkCut* pCut) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kNameArray, rvas, pCut);
}

std::int32_t CPeImage::GetExportNameOrdinals(std::vector<std::uint16_t>& ordinals,
                                             WalkCut* pCut) const {
    return CopyExportArray(m_reader, GetExportDirectory(), kNameOrdinalArray, ordinals, pCut);
}
