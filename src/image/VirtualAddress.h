#pragma once
// Virtual addresses in an image's own structures (TLS, load configuration,
// old delay-load descriptors) are ImageBase plus an RVA; these turn them back.

#include "image/PeImage.h"

#include <cstdint>
#include <optional>

// The optional header's ImageBase; none while nothing is loaded.
std::optional<std::uint32_t> GetImageBase(const CPeImage& image);
// va - ImageBase; none for 0, for an address below ImageBase and without headers.
std::optional<std::uint32_t> VaToRva(const CPeImage& image, std::uint32_t dwVa);
