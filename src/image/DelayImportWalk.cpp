#include "image/DelayImportWalk.h"

#include "image/NameBudget.h"
#include "image/VirtualAddress.h"
#include "image/WalkLimits.h"

using namespace pe;

namespace {
// A descriptor that does not lie whole in the buffer ends the chain, like the
// all-zero terminator it stands in for.
bool IsDescriptor(const CImageReader& reader, std::uint64_t qwPos) {
    auto bytes = reader.Bytes(qwPos, delay_descriptor::kSize);
    if (!bytes)
        return false;
    for (std::uint8_t by : *bytes)
        if (by != 0)
            return true;
    return false;
}

// The entries of the descriptor's thunk array in field, up to its zero, the
// buffer's end or walk_limits::kMaxThunks; no more than cMost are read.
std::uint32_t CountDelayThunks(const CPeImage& image, std::uint32_t dwDescriptor, CField field,
                               std::uint64_t cMost) {
    auto rva = GetDelayFieldRva(image, dwDescriptor, field);
    if (!rva)
        return 0;
    std::uint32_t count = 0;
    for (std::uint64_t at = *rva; count < walk_limits::kMaxThunks && count < cMost &&
                                  image.Reader().U32(at).value_or(0) != 0;
         at += thunk::kSize)
        ++count;
    return count;
}

// Both thunk arrays of the descriptor together, no more than cMost.
std::uint64_t DelayThunkRows(const CPeImage& image, std::uint32_t dwDescriptor,
                             std::uint64_t cMost) {
    const std::uint64_t cNames =
        CountDelayThunks(image, dwDescriptor, delay_descriptor::kImportNameTableRva, cMost);
    return cNames + CountDelayThunks(image, dwDescriptor, delay_descriptor::kImportAddressTableRva,
                                     cMost - cNames);
}

// Takes from names what the descriptor's lists show: its DLL name, and the
// name of each entry of its name table once in the name list and once more
// in the address list when that holds an entry beside it. False when they
// would pass the budget.
bool TakeDelayNames(const CPeImage& image, std::uint32_t dwDescriptor, CNameBudget& names) {
    const CImageReader& reader = image.Reader();
    auto dllName = GetDelayFieldRva(image, dwDescriptor, delay_descriptor::kDllNameRva);
    if (dllName && !names.TakeName(reader, *dllName))
        return false;
    const std::uint32_t cbThunk = GetThunkSize(reader);
    // The entry at index i of an array, as the lists read it: up to
    // the array's zero, the buffer's end and walk_limits::kMaxThunks.
    const auto nameTable =
        GetDelayFieldRva(image, dwDescriptor, delay_descriptor::kImportNameTableRva);
    const auto addressTable =
        GetDelayFieldRva(image, dwDescriptor, delay_descriptor::kImportAddressTableRva);
    auto thunkAt = [&](std::optional<std::uint32_t> rva,
                       std::uint64_t i) -> std::optional<std::uint64_t> {
        if (!rva || i >= walk_limits::kMaxThunks)
            return std::nullopt;
        auto thunk = reader.Number64(*rva + i * cbThunk, cbThunk);
        return thunk && *thunk != 0 ? thunk : std::nullopt;
    };
    std::uint64_t cAddresses = 0;
    while (thunkAt(addressTable, cAddresses))
        ++cAddresses;
    for (std::uint64_t i = 0;; ++i) {
        auto thunk = thunkAt(nameTable, i);
        if (!thunk)
            return true;
        if (IsOrdinalThunk(*thunk, cbThunk))
            continue;
        auto record = DelayThunkToRva(image, dwDescriptor, *thunk);
        if (!record)
            continue;
        const std::uint64_t cbName =
            NameBytesRead(reader, std::uint64_t{*record} + hint_name::kNameOffset);
        if (!names.Take(i < cAddresses ? 2 * cbName : cbName))
            return false;
    }
}

CDelayImportWalk WalkDelayImports(const CPeImage& image) {
    CDelayImportWalk walk;
    ImagePos directory = GetDelayImportDirectory(image);
    if (!directory)
        return walk;
    DelayDescriptorList& descriptors = walk.descriptors;
    std::uint64_t qwPos = *directory;
    // Descriptors may share one thunk array: the rows of all of them count.
    std::uint64_t qwThunkRows = 0;
    CNameBudget names;
    const char* pszLimit = nullptr;
    for (; IsDescriptor(image.Reader(), qwPos); qwPos += delay_descriptor::kSize) {
        if (descriptors.size() >= walk_limits::kMaxDelayImportDescriptors) {
            pszLimit = "kMaxDelayImportDescriptors";
            break;
        }
        const std::uint64_t cLeft = walk_limits::kMaxDelayImportThunksInDirectory - qwThunkRows;
        const std::uint64_t cRows =
            DelayThunkRows(image, static_cast<std::uint32_t>(qwPos), cLeft + 1);
        if (cRows > cLeft) {
            pszLimit = "kMaxDelayImportThunksInDirectory";
            break;
        }
        if (!TakeDelayNames(image, static_cast<std::uint32_t>(qwPos), names)) {
            pszLimit = "kMaxNameBytesInDirectory";
            break;
        }
        qwThunkRows += cRows;
        descriptors.push_back(static_cast<std::uint32_t>(qwPos));
    }
    if (pszLimit != nullptr) {
        // The descriptors the chain holds beyond the limit, up to its end.
        std::uint64_t qwClaimed = descriptors.size();
        for (; IsDescriptor(image.Reader(), qwPos); qwPos += delay_descriptor::kSize)
            ++qwClaimed;
        walk.cut = CWalkCut{pszLimit, static_cast<std::uint32_t>(descriptors.size()), qwClaimed};
        TraceWalkCut("delay-load descriptors", *walk.cut);
    }
    return walk;
}
} // namespace

const CDelayImportWalk& CPeImage::GetDelayImportWalk() const {
    if (!m_pDelayImportWalk)
        m_pDelayImportWalk = std::make_shared<const CDelayImportWalk>(WalkDelayImports(*this));
    return *m_pDelayImportWalk;
}

ImagePos GetDelayImportDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), data_directory::kDelayImport)
                            : std::nullopt;
}

std::int32_t GetDelayImportDescriptors(const CPeImage& image, DelayDescriptorList& descriptors,
                                       WalkCut* pCut) {
    descriptors.clear();
    if (pCut != nullptr)
        pCut->reset();
    if (!image.IsLoaded())
        return -1;
    const CDelayImportWalk& walk = image.GetDelayImportWalk();
    descriptors = walk.descriptors;
    if (pCut != nullptr)
        *pCut = walk.cut;
    return static_cast<std::int32_t>(descriptors.size());
}

ImagePos GetDelayImportDescriptor(const CPeImage& image, std::int32_t nIndex) {
    if (nIndex < 0 || !image.IsLoaded())
        return std::nullopt;
    const DelayDescriptorList& descriptors = image.GetDelayImportWalk().descriptors;
    if (static_cast<std::size_t>(nIndex) >= descriptors.size())
        return std::nullopt;
    return descriptors[static_cast<std::size_t>(nIndex)];
}
bool HasDelayRvas(const CPeImage& image, std::uint32_t dwDescriptor) {
    auto attributes = image.Reader().Field(dwDescriptor, delay_descriptor::kAttributes);
    return attributes && (*attributes & delay_descriptor::kAttributeRva) != 0;
}

bool IsDelayRvaBelowImageBase(const CPeImage& image, std::uint32_t dwDescriptor,
                              std::uint32_t dwAddress) {
    if (dwAddress == 0 || HasDelayRvas(image, dwDescriptor))
        return false;
    auto imageBase = GetImageBase(image);
    return imageBase && dwAddress < *imageBase && dwAddress < image.Reader().Size();
}

std::optional<std::uint32_t> DelayAddressToRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                               std::uint32_t dwAddress) {
    if (dwAddress == 0)
        return std::nullopt;
    if (HasDelayRvas(image, dwDescriptor) ||
        IsDelayRvaBelowImageBase(image, dwDescriptor, dwAddress))
        return dwAddress;
    return VaToRva(image, dwAddress);
}

std::optional<std::uint32_t> DelayThunkToRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                             std::uint64_t qwThunk) {
    if (GetThunkSize(image.Reader()) != thunk64::kSize)
        return DelayAddressToRva(image, dwDescriptor, static_cast<std::uint32_t>(qwThunk));
    if (qwThunk == 0)
        return std::nullopt;
    if (HasDelayRvas(image, dwDescriptor))
        return GetThunkNameRva(qwThunk, thunk64::kSize);
    return VaToRva(image, qwThunk);
}

std::optional<std::uint32_t> GetDelayFieldRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                              pe::CField field) {
    auto value = image.Reader().Field(dwDescriptor, field);
    if (!value)
        return std::nullopt;
    return DelayAddressToRva(image, dwDescriptor, *value);
}
