#include "image/DelayImportWalk.h"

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
} // namespace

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
    ImagePos directory = GetDelayImportDirectory(image);
    if (!directory)
        return 0;
    std::uint64_t qwPos = *directory;
    for (; descriptors.size() < walk_limits::kMaxDelayImportDescriptors &&
           IsDescriptor(image.Reader(), qwPos);
         qwPos += delay_descriptor::kSize)
        descriptors.push_back(static_cast<std::uint32_t>(qwPos));
    if (pCut != nullptr && IsDescriptor(image.Reader(), qwPos)) {
        // The descriptors the chain holds beyond the limit, up to its end.
        std::uint64_t qwClaimed = descriptors.size();
        for (; IsDescriptor(image.Reader(), qwPos); qwPos += delay_descriptor::kSize)
            ++qwClaimed;
        *pCut = CWalkCut{"kMaxDelayImportDescriptors",
                         static_cast<std::uint32_t>(descriptors.size()), qwClaimed};
        TraceWalkCut("delay-load descriptors", **pCut);
    }
    return static_cast<std::int32_t>(descriptors.size());
}

ImagePos GetDelayImportDescriptor(const CPeImage& image, std::int32_t nIndex) {
    DelayDescriptorList descriptors;
    if (nIndex < 0 || GetDelayImportDescriptors(image, descriptors) <= nIndex)
        return std::nullopt;
    return descriptors[static_cast<std::size_t>(nIndex)];
}

bool HasDelayRvas(const CPeImage& image, std::uint32_t dwDescriptor) {
    auto attributes = image.Reader().Field(dwDescriptor, delay_descriptor::kAttributes);
    return attributes && (*attributes & delay_descriptor::kAttributeRva) != 0;
}

std::optional<std::uint32_t> DelayAddressToRva(const CPeImage& image, std::uint32_t dwDescriptor,
                                               std::uint32_t dwAddress) {
    if (dwAddress == 0)
        return std::nullopt;
    if (HasDelayRvas(image, dwDescriptor))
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
