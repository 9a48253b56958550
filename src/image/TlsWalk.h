#pragma once
// The TLS directory (directory 9) and its callback array. The directory holds
// virtual addresses, not RVAs: 4 bytes each in PE32, 8 in PE32+.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>
#include <vector>

ImagePos GetTlsDirectory(const CPeImage& image);
// The RVA of the callback array (AddressOfCallBacks less ImageBase); none
// without a directory or when the address cannot be one.
std::optional<std::uint32_t> GetTlsCallbackArray(const CPeImage& image);
// The callbacks' virtual addresses up to the zero entry, the buffer's end or
// walk_limits::kMaxTlsCallbacks. -1 without a TLS directory.
std::int32_t GetTlsCallbacks(const CPeImage& image, std::vector<std::uint64_t>& callbacks,
                             WalkCut* pCut = nullptr);
// The bytes of one callback entry: 4 in PE32, 8 in PE32+.
std::uint32_t GetTlsCallbackSize(const CPeImage& image);
