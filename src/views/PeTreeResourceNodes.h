#pragma once
// The tree's groups of resources, certificates and the .NET header, each
// present only when its data directory entry is non-zero.

#include "views/PeTreeContent.h"

void AddResourceNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails);
void AddCertificateNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails);
void AddComDescriptorNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails);
