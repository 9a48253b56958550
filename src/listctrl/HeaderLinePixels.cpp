#include "listctrl/HeaderLinePixels.h"

#include <algorithm>
#include <cstdlib>

std::vector<HeaderPoint> LinePixels(const HeaderLine& line) {
    const int nDx = line.m_ptTo.m_nX - line.m_ptFrom.m_nX;
    const int nDy = line.m_ptTo.m_nY - line.m_ptFrom.m_nY;
    const int nSteps = std::max(std::abs(nDx), std::abs(nDy));
    std::vector<HeaderPoint> vecPixels;
    vecPixels.reserve(static_cast<std::size_t>(nSteps));
    // One pixel per step along the longer axis; the other coordinate is rounded
    // half away from zero, so a line and its mirror image are mirrored pixels.
    for (int nStep = 0; nStep < nSteps; ++nStep) {
        const auto rounded = [nSteps, nStep](int nDelta) {
            const int nScaled = 2 * nDelta * nStep;
            const int nOffset = nScaled >= 0 ? nSteps : -nSteps;
            return (nScaled + nOffset) / (2 * nSteps);
        };
        vecPixels.push_back({line.m_ptFrom.m_nX + rounded(nDx), line.m_ptFrom.m_nY + rounded(nDy)});
    }
    return vecPixels;
}
