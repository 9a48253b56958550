#pragma once
// The product's fixed texts, the same in every front end.

namespace product {
inline constexpr const char* kName = "Lumvex";
inline constexpr const char* kVersion = "0.9.3";
} // namespace product
