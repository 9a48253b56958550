#pragma once
// The product's fixed texts, the same in every front end.

#include "LumvexVersion.h"

namespace product {
inline constexpr const char* kName = "Lumvex";
inline constexpr const char* kVersion = LUMVEX_VERSION;
} // namespace product
