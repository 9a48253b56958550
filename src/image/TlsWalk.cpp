#include "image/TlsWalk.h"

#include "image/U32Array.h"
#include "image/VirtualAddress.h"
#include "image/WalkLimits.h"

using namespace pe;

ImagePos GetTlsDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), data_directory::kTls) : std::nullopt;
}

std::optional<std::uint32_t> GetTlsCallbackArray(const CPeImage& image) {
    ImagePos directory = GetTlsDirectory(image);
    if (!directory)
        return std::nullopt;
    const CField field = IsPe32Plus(image.Reader()) ? tls_directory64::kAddressOfCallBacks
                                                    : tls_directory::kAddressOfCallBacks;
    auto callbacks = image.Reader().Field64(*directory, field);
    return callbacks ? VaToRva(image, *callbacks) : std::nullopt;
}

std::uint32_t GetTlsCallbackSize(const CPeImage& image) {
    return IsPe32Plus(image.Reader()) ? tls_directory64::kCallbackSize
                                      : tls_directory::kCallbackSize;
}

std::int32_t GetTlsCallbacks(const CPeImage& image, std::vector<std::uint64_t>& callbacks,
                             WalkCut* pCut) {
    callbacks.clear();
    if (pCut != nullptr)
        pCut->reset();
    if (!GetTlsDirectory(image))
        return -1;
    auto array = GetTlsCallbackArray(image);
    if (!array)
        return 0;
    const std::uint32_t cbEntry = GetTlsCallbackSize(image);
    callbacks = ReadZeroEndedValues(image.Reader(), *array, cbEntry, walk_limits::kMaxTlsCallbacks);
    const auto dwListed = static_cast<std::uint32_t>(callbacks.size());
    if (dwListed == walk_limits::kMaxTlsCallbacks) {
        const std::uint64_t qwBeyond =
            CountNonZeroRun(image.Reader(), *array + std::uint64_t{cbEntry} * dwListed, cbEntry);
        if (qwBeyond > 0) {
            const CWalkCut cut{"kMaxTlsCallbacks", dwListed, dwListed + qwBeyond};
            TraceWalkCut("TLS callbacks", cut);
            if (pCut != nullptr)
                *pCut = cut;
        }
    }
    return static_cast<std::int32_t>(dwListed);
}
