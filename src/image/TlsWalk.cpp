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
    auto callbacks = image.Reader().Field(*directory, tls_directory::kAddressOfCallBacks);
    return callbacks ? VaToRva(image, *callbacks) : std::nullopt;
}

std::int32_t GetTlsCallbacks(const CPeImage& image, std::vector<std::uint32_t>& callbacks) {
    callbacks.clear();
    if (!GetTlsDirectory(image))
        return -1;
    if (auto array = GetTlsCallbackArray(image))
        callbacks = ReadZeroEndedU32s(image.Reader(), *array, walk_limits::kMaxTlsCallbacks);
    return static_cast<std::int32_t>(callbacks.size());
}
