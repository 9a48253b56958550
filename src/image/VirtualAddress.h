#pragma once
// Virtual addresses in an image's own structures (TLS, load configuration,
// old delay-load descriptors) are ImageBase plus an RVA; these turn them back.
// A PE32+ image's ImageBase and addresses are 64 bits wide.

#include "image/PeImage.h"

#include <cstdint>
#include <optional>

// The optional header's ImageBase, 4 or 8 bytes by its form; none while
// nothing is loaded.
std::optional<std::uint64_t> GetImageBase(const CPeImage& image);
// va - ImageBase; none for 0, for an address below ImageBase, for one 4 GiB
// or more above it and without headers.
std::optional<std::uint32_t> VaToRva(const CPeImage& image, std::uint64_t qwVa);
