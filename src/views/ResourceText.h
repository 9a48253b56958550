#pragma once
// How resource entries read in the tree and the notes: standard types and
// common languages by name, the rest by number.

#include "image/ResourceTypes.h"
#include "image/ResourceWalk.h"

#include <cstdint>
#include <optional>
#include <string>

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
