#include "image/PeImage.h"
#include "image/WalkLimits.h"

using namespace pe;

namespace {
// A descriptor that does not lie whole in the buffer reads as Name 0 and so ends
// the list, like the terminator it stands in for.
std::uint32_t DescriptorName(const CImageReader& image, std::uint32_t descriptor) {
    auto record = CImageRecord::At(image, descriptor, import_descriptor::kSize);
    return record ? (*record)[import_descriptor::kName] : 0;
}

ImagePos FieldAsPos(const CImageReader& image, ImagePos descriptor, CField field) {
    auto record =
        descriptor ? CImageRecord::At(image, *descriptor, import_descriptor::kSize) : std::nullopt;
    if (!record || (*record)[import_descriptor::kName] == 0)
        return std::nullopt;
    std::uint32_t rva = (*record)[field];
    if (rva == 0 || rva >= image.Size())
        return std::nullopt;
    return rva;
}

// Hands each entry of a thunk array to visit, up to where the array ends: at
// its 0, at the buffer's end (an entry must fit whole) or at
// walk_limits::kMaxThunks. Returns the number of entries.
template <typename Visit>
std::uint32_t WalkThunks(const CImageReader& image, ImagePos array, Visit visit) {
    if (!array)
        return 0;
    std::uint32_t count = 0;
    for (std::uint64_t at = *array; count < walk_limits::kMaxThunks; at += thunk::kSize, ++count) {
        auto thunk = image.U32(at);
        if (!thunk || *thunk == 0)
            break;
        visit(*thunk);
    }
    return count;
}

std::uint32_t CountThunks(const CImageReader& image, ImagePos array) {
    return WalkThunks(image, array, [](std::uint32_t) {});
}
} // namespace

ImagePos CPeImage::GetImportDirectory() const {
    return m_pBase != nullptr ? GetDataDirectory(m_reader, data_directory::kImport) : std::nullopt;
}

ImagePos CPeImage::GetNextImportDescriptor(ImagePos descriptor) const {
    if (!descriptor || DescriptorName(m_reader, *descriptor) == 0)
        return std::nullopt;
    std::uint64_t next = std::uint64_t{*descriptor} + import_descriptor::kSize;
    if (next >= m_reader.Size() || DescriptorName(m_reader, static_cast<std::uint32_t>(next)) == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::int32_t CPeImage::GetImportDescriptors(ImportDescriptorList& descriptors) const {
    if (!IsLoaded())
        return -1;
    if (!m_bDescriptorsWalked) {
        m_importDescriptors.clear();
        std::uint64_t qwThunksListed = 0;
        ImagePos current = GetImportDirectory();
        while (current && DescriptorName(m_reader, *current) != 0 &&
               m_importDescriptors.size() < walk_limits::kMaxImportDescriptors &&
               qwThunksListed < walk_limits::kMaxImportThunksInDirectory) {
            m_importDescriptors.push_back(*current);
            qwThunksListed += CountThunks(m_reader, GetFirstThunkArray(current)) +
                              CountThunks(m_reader, GetOriginalFirstThunkArray(current));
            current = GetNextImportDescriptor(current);
        }
        m_bDescriptorsWalked = true;
    }
    descriptors = m_importDescriptors;
    return static_cast<std::int32_t>(descriptors.size());
}

std::int32_t CPeImage::GetImportDllNames(ImportDllNameList& names) const {
    names.clear();
    ImportDescriptorList descriptors;
    if (GetImportDescriptors(descriptors) < 0)
        return -1;
    for (std::uint32_t descriptor : descriptors)
        names.push_back(DescriptorName(m_reader, descriptor));
    return static_cast<std::int32_t>(descriptors.size());
}

ImagePos CPeImage::GetImportDescriptor(std::int32_t nIndex) const {
    if (!IsLoaded() || nIndex < 0)
        return std::nullopt;
    if (!m_bDescriptorsWalked) {
        ImportDescriptorList descriptors;
        GetImportDescriptors(descriptors);
    }
    if (static_cast<std::size_t>(nIndex) >= m_importDescriptors.size())
        return std::nullopt;
    return m_importDescriptors[static_cast<std::size_t>(nIndex)];
}

ImagePos CPeImage::GetImportDllName(ImagePos descriptor) const {
    if (!descriptor)
        return std::nullopt;
    std::uint32_t name = DescriptorName(m_reader, *descriptor);
    if (name == 0 || name >= m_reader.Size())
        return std::nullopt;
    return name;
}

ImagePos CPeImage::GetFirstThunkArray(ImagePos descriptor) const {
    return m_pBase != nullptr ? FieldAsPos(m_reader, descriptor, import_descriptor::kFirstThunk)
                              : std::nullopt;
}

ImagePos CPeImage::GetOriginalFirstThunkArray(ImagePos descriptor) const {
    return m_pBase != nullptr
               ? FieldAsPos(m_reader, descriptor, import_descriptor::kOriginalFirstThunk)
               : std::nullopt;
}

std::int32_t CPeImage::GetThunkValues(ImagePos array, std::vector<std::uint32_t>& values) const {
    values.clear();
    return static_cast<std::int32_t>(WalkThunks(
        m_reader, array, [&values](std::uint32_t dwThunk) { values.push_back(dwThunk); }));
}

bool IsOrdinalThunk(std::uint32_t dwThunk) {
    return (dwThunk & thunk::kOrdinalFlag) != 0;
}
std::uint32_t GetThunkOrdinal(std::uint32_t dwThunk) {
    return dwThunk & ~thunk::kOrdinalFlag;
}
