#include "image/TlsWalk.h"

#include "image/DirectoryLayout.h"
#include "image/U32Array.h"
#include "image/VirtualAddress.h"
#include "image/WalkLimits.h"

ImagePos GetTlsDirectory(const CPeImage& image) {
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), pe::kDirTls) : std::nullopt;
}

std::optional<std::uint32_t> GetTlsCallbackArray(const CPeImage& image) {
    ImagePos directory = GetTlsDirectory(image);
    if (!directory)
        return std::nullopt;
    auto callbacks =
        image.Reader().U32(std::uint64_t{*directory} + pe::tls_dir::kAddressOfCallBacks);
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
