#pragma once
// The hostile-input table's cases for resources, certificates and the .NET header.

#include "BrokenImages.h"

#include <vector>

std::vector<CBrokenImage> BrokenResourceImages();
