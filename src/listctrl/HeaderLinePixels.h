#pragma once
// The pixels of a one-pixel header line, so the widget can set exactly those
// instead of trusting a toolkit's line rules about the last point.

#include "listctrl/SortHeaderGeometry.h"

#include <vector>

// The pixels from line.m_ptFrom up to, but not including, line.m_ptTo, in
// drawing order, one per step along the longer axis. A line whose ends meet
// has no pixels.
std::vector<HeaderPoint> LinePixels(const HeaderLine& line);
