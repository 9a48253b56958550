#pragma once
// What a resource node stands for, by the ids of the directories above it:
// the standard types, and the type and name a node lies under.

#include "image/ResourceWalk.h"

#include <cstdint>
#include <optional>

// Standard resource types.
namespace resource_type {
inline constexpr std::uint16_t kCursor = 1;
inline constexpr std::uint16_t kBitmap = 2;
inline constexpr std::uint16_t kIcon = 3;
inline constexpr std::uint16_t kStringTable = 6;
inline constexpr std::uint16_t kGroupCursor = 12;
inline constexpr std::uint16_t kGroupIcon = 14;
inline constexpr std::uint16_t kVersion = 16;
inline constexpr std::uint16_t kManifest = 24;
} // namespace resource_type

// The node at eLevel on the way from nNode up to the root (nNode itself when
// it is at eLevel); null when there is none.
const CResourceNode* ResourceAncestorAt(const CResourceTree& tree, int nNode, ResourceLevel eLevel);
// The type id of the type a node lies under; none for a named type or the root.
std::optional<std::uint16_t> ResourceTypeOf(const CResourceTree& tree, int nNode);
// The name id of the name node a language node lies under.
std::optional<std::uint16_t> ResourceNameIdOf(const CResourceTree& tree, int nNode);
