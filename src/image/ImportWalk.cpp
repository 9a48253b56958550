#include "image/NameBudget.h"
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

// Reads a descriptor field as a position in the buffer. A terminator has Name 0 and so gives no
// position even if its other fields are set; a value of 0 or one at or past the buffer's end gives
// none either.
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
// Entries are 4 bytes wide in PE32, 8 in PE32+ (cbThunk).
template <typename Visit>
std::uint32_t WalkThunks(const CImageReader& image, ImagePos array, std::uint32_t cbThunk,
                         Visit visit) {
    if (!array)
        return 0;
    std::uint32_t count = 0;
    for (std::uint64_t at = *array; count < walk_limits::kMaxThunks; at += cbThunk, ++count) {
        auto thunk = image.Number64(at, cbThunk);
        if (!thunk || *thunk == 0)
            break;
        visit(*thunk);
    }
    return count;
}

std::uint32_t CountThunks(const CImageReader& image, ImagePos array) {
    return WalkThunks(image, array, GetThunkSize(image), [](std::uint64_t) {});
}

// The entries from at up to the array's zero or the buffer's end: what an
// array claims beyond a limit. Only a cut list counts them, once.
std::uint64_t CountThunkRun(const CImageReader& image, std::uint64_t at, std::uint32_t cbThunk) {
    std::uint64_t count = 0;
    for (; image.Number64(at, cbThunk).value_or(0) != 0; at += cbThunk)
        ++count;
    return count;
}

// The descriptors from current up to the terminator: what the directory
// claims beyond a limit. Every step moves forward, so the buffer's end ends it.
std::uint64_t CountDescriptorsFrom(const CPeImage& image, ImagePos current) {
    std::uint64_t count = 0;
    for (; current && DescriptorName(image.Reader(), *current) != 0;
         current = image.GetNextImportDescriptor(current))
        ++count;
    return count;
}

// Every thunk of both arrays is listed.
constexpr std::uint32_t kAllThunks = 0xFFFFFFFF;

// Takes from names the names the descriptor's thunk lists show, index by
// index in both arrays: for an entry that is no ordinal, in the address table
// only where it points into the image, as the lists decode them. Returns how
// many thunks each array lists: those before the index whose names would pass
// the budget, or kAllThunks.
std::uint32_t ThunksWithinNameBudget(const CPeImage& image, ImagePos descriptor,
                                     CNameBudget& names) {
    const CImageReader& reader = image.Reader();
    const std::uint32_t cbThunk = GetThunkSize(reader);
    ImagePos arrays[] = {image.GetFirstThunkArray(descriptor),
                         image.GetOriginalFirstThunkArray(descriptor)};
    for (std::uint32_t i = 0; i < walk_limits::kMaxThunks; ++i) {
        bool bListed = false;
        std::uint64_t cbNames = 0;
        for (ImagePos& array : arrays) {
            if (!array)
                continue;
            auto thunk = reader.Number64(*array + std::uint64_t{cbThunk} * i, cbThunk);
            if (!thunk || *thunk == 0) {
                array.reset(); // the array ends here
                continue;
            }
            bListed = true;
            const bool bAddressTable = &array == &arrays[0];
            if (IsOrdinalThunk(*thunk, cbThunk) || (bAddressTable && !image.IsPtrInImage(*thunk)))
                continue;
            cbNames += NameBytesRead(reader, std::uint64_t{GetThunkNameRva(*thunk, cbThunk)} +
                                                 hint_name::kNameOffset);
        }
        if (!bListed)
            break;
        if (!names.Take(cbNames))
            return i;
    }
    return kAllThunks;
}

// The descriptor array as the views list it, and the limit that cut it, if
// any; thunkNamesCut, where the names ran out inside the last one listed.
WalkCut WalkDescriptors(const CPeImage& image, ImportDescriptorList& descriptors,
                        std::optional<CImportThunkNamesCut>& thunkNamesCut) {
    const CImageReader& reader = image.Reader();
    descriptors.clear();
    thunkNamesCut.reset();
    std::uint64_t qwThunksListed = 0;
    CNameBudget names;
    const char* pszLimit = nullptr;
    ImagePos current = image.GetImportDirectory();
    for (; current && DescriptorName(reader, *current) != 0;
         current = image.GetNextImportDescriptor(current)) {
        if (descriptors.size() >= walk_limits::kMaxImportDescriptors)
            pszLimit = "kMaxImportDescriptors";
        else if (qwThunksListed >= walk_limits::kMaxImportThunksInDirectory)
            pszLimit = "kMaxImportThunksInDirectory";
        else if (!names.TakeName(reader, DescriptorName(reader, *current)))
            pszLimit = "kMaxNameBytesInDirectory";
        if (pszLimit != nullptr)
            break;
        descriptors.push_back(*current);
        qwThunksListed += CountThunks(reader, image.GetFirstThunkArray(current)) +
                          CountThunks(reader, image.GetOriginalFirstThunkArray(current));
        const std::uint32_t cNamed = ThunksWithinNameBudget(image, current, names);
        if (cNamed != kAllThunks) {
            thunkNamesCut = CImportThunkNamesCut{descriptors.size() - 1, cNamed};
            current = image.GetNextImportDescriptor(current);
            if (current)
                pszLimit = "kMaxNameBytesInDirectory";
            break;
        }
    }
    if (pszLimit == nullptr)
        return std::nullopt;
    const auto dwListed = static_cast<std::uint32_t>(descriptors.size());
    CWalkCut cut{pszLimit, dwListed, dwListed + CountDescriptorsFrom(image, current)};
    TraceWalkCut("import descriptors", cut);
    return cut;
}
} // namespace

ImagePos CPeImage::GetImportDirectory() const {
    return m_pBase != nullptr ? GetDataDirectory(m_reader, data_directory::kImport) : std::nullopt;
}

ImagePos CPeImage::GetNextImportDescriptor(ImagePos descriptor) const {
    if (!descriptor || DescriptorName(m_reader, *descriptor) == 0)
        return std::nullopt;
    // Summed in 64 bits and compared with the size before narrowing. In 32 bits 0xFFFFFFF0 plus a
    // 20-byte descriptor would wrap to 4, and the walks that rely on moving forward could go round
    // for ever.
    std::uint64_t next = std::uint64_t{*descriptor} + import_descriptor::kSize;
    if (next >= m_reader.Size() || DescriptorName(m_reader, static_cast<std::uint32_t>(next)) == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::int32_t CPeImage::GetImportDescriptors(ImportDescriptorList& descriptors,
                                            WalkCut* pCut) const {
    if (pCut != nullptr)
        pCut->reset();
    if (!IsLoaded())
        return -1;
    if (!m_bDescriptorsWalked) {
        m_importDescriptorsCut = WalkDescriptors(*this, m_importDescriptors, m_importThunkNamesCut);
        m_bDescriptorsWalked = true;
    }
    descriptors = m_importDescriptors;
    if (pCut != nullptr)
        *pCut = m_importDescriptorsCut;
    return static_cast<std::int32_t>(descriptors.size());
}

std::int32_t CPeImage::GetImportDllNames(ImportDllNameList& names, WalkCut* pCut) const {
    names.clear();
    ImportDescriptorList descriptors;
    if (GetImportDescriptors(descriptors, pCut) < 0)
        return -1;
    // Keeps one name RVA for each descriptor, at the same index. An RVA past the buffer's end
    // stays in the list, whereas GetImportDllName gives none for it.
    for (std::uint32_t descriptor : descriptors)
        names.push_back(DescriptorName(m_reader, descriptor));
    return static_cast<std::int32_t>(descriptors.size());
}

ImagePos CPeImage::GetImportDescriptor(std::int32_t nIndex) const {
    if (!IsLoaded() || nIndex < 0)
        return std::nullopt;
    if (!m_bDescriptorsWalked) {
        // Called only to fill m_importDescriptors; the local copy is dropped.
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

std::int32_t CPeImage::GetThunkValues(ImagePos array, std::vector<std::uint64_t>& values,
                                      WalkCut* pCut) const {
    values.clear();
    if (pCut != nullptr)
        pCut->reset();
    const std::uint32_t cbThunk = GetThunkSize(m_reader);
    const std::uint32_t count = WalkThunks(
        m_reader, array, cbThunk, [&values](std::uint64_t qwThunk) { values.push_back(qwThunk); });
    if (array && count == walk_limits::kMaxThunks) {
        const std::uint64_t qwBeyond =
            CountThunkRun(m_reader, *array + std::uint64_t{cbThunk} * count, cbThunk);
        if (qwBeyond > 0) {
            const CWalkCut cut{"kMaxThunks", count, count + qwBeyond};
            TraceWalkCut("thunk array", cut);
            if (pCut != nullptr)
                *pCut = cut;
        }
    }
    return static_cast<std::int32_t>(count);
}

std::int32_t CPeImage::GetImportThunkValues(std::int32_t nIndex, ImagePos array,
                                            std::vector<std::uint64_t>& values,
                                            WalkCut* pCut) const {
    if (pCut != nullptr)
        pCut->reset();
    WalkCut limitCut;
    GetThunkValues(array, values, &limitCut);
    if (!m_bDescriptorsWalked) {
        ImportDescriptorList descriptors;
        GetImportDescriptors(descriptors);
    }
    const auto& namesCut = m_importThunkNamesCut;
    if (nIndex >= 0 && namesCut && namesCut->nDescriptor == static_cast<std::size_t>(nIndex) &&
        values.size() > namesCut->dwThunks) {
        const std::uint64_t qwClaimed = limitCut ? limitCut->qwClaimed : values.size();
        values.resize(namesCut->dwThunks);
        limitCut = CWalkCut{"kMaxNameBytesInDirectory", namesCut->dwThunks, qwClaimed};
        TraceWalkCut("thunk array", *limitCut);
    }
    if (pCut != nullptr)
        *pCut = limitCut;
    return static_cast<std::int32_t>(values.size());
}

std::uint32_t GetThunkSize(const CImageReader& image) {
    return IsPe32Plus(image) ? thunk64::kSize : thunk::kSize;
}

bool IsOrdinalThunk(std::uint64_t qwThunk, std::uint32_t cbThunk) {
    if (cbThunk == thunk64::kSize)
        return (qwThunk & thunk64::kOrdinalFlag) != 0;
    return (static_cast<std::uint32_t>(qwThunk) & thunk::kOrdinalFlag) != 0;
}
std::uint32_t GetThunkOrdinal(std::uint64_t qwThunk) {
    return static_cast<std::uint32_t>(qwThunk) & ~thunk::kOrdinalFlag;
}
std::uint32_t GetThunkNameRva(std::uint64_t qwThunk, std::uint32_t cbThunk) {
    if (cbThunk == thunk64::kSize)
        return static_cast<std::uint32_t>(qwThunk & thunk64::kNameRvaMask);
    return static_cast<std::uint32_t>(qwThunk);
}
