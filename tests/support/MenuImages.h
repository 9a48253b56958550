#pragma once
// The images every menu command of every node is run on: the fixtures, then
// the broken images. Between them every kind with a context menu has a node.

#include "BrokenImages.h"

#include <vector>

const std::vector<CBrokenImage>& MenuImages();
