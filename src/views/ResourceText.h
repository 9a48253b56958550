#pragma once
// How resource entries read in the tree and the notes: standard types and
// common languages by name, the rest by number.

#include "image/ResourceWalk.h"

#include <cstdint>
#include <optional>
#include <string>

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

// "图标" for 3, the number in decimal for a type without a name.
std::string ResourceTypeName(std::uint16_t wType);
// "中文（中国） 0x0804", or "0x%04X" alone for a language without a name.
std::string ResourceLanguageText(std::uint16_t wLanguage);
// The node's text in the tree: a type, name or language by its level.
std::string ResourceNodeText(const CPeImage& image, const CResourceTree& tree,
                             const CResourceNode& node);
// Where a node lies: the texts of its type, name and language nodes, down to
// the node, joined by "\\"; "IMAGE_RESOURCE_DIRECTORY" for the root.
std::string ResourceNodePath(const CPeImage& image, const CResourceTree& tree, int nNode);
// The note of a node the walk did not follow or list again (nShownAt): where
// its directory or its bytes are shown.
std::string ResourceSharedText(const CPeImage& image, const CResourceTree& tree,
                               const CResourceNode& node);
// The type id of the type a node lies under; none for a named type or the root.
std::optional<std::uint16_t> ResourceTypeOf(const CResourceTree& tree, int nNode);
// The name id of the name node a language node lies under.
std::optional<std::uint16_t> ResourceNameIdOf(const CResourceTree& tree, int nNode);
