#pragma once
// The broken-image table's cases for the delay-load, bound import, TLS,
// debug and load configuration directories and the Rich signature.

#include "BrokenImages.h"

#include <vector>

std::vector<CBrokenImage> BrokenDirectoryImages();
