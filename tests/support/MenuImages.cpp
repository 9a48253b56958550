/*
 * Joins the fixtures and the broken images into one list, which is built on the first call and
 * shared by later ones.
 */
#include "MenuImages.h"

#include "FileBytes.h"
#include "Fixtures.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
// "resources.exe" becomes "FixtureResourcesExe": letters and digits only.
std::string CaseName(const std::string& strFile) {
    std::string strName = "Fixture";
    // Other characters are dropped and the next one kept is raised: "a_b2.dll" gives
    // "FixtureAB2Dll".
    bool bUpper = true;
    for (char ch : strFile) {
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) {
            bUpper = true;
            continue;
        }
        strName += bUpper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        bUpper = false;
    }
    return strName;
}
} // namespace

const std::vector<CBrokenImage>& MenuImages() {
    static const std::vector<CBrokenImage> s_images = [] {
        std::vector<CBrokenImage> images;
        for (const CFixtureFacts& facts : AllFixtureFacts()) {
            // The lambda holds its own copy of the path, since it outlives this pass of the loop.
            // The file is read when the lambda runs, not while the list is built.
            const std::string strPath = FixturePath(facts.m_strFile.c_str());
            images.push_back(
                {CaseName(facts.m_strFile), 0, [strPath] { return ReadFileBytes(strPath); }});
        }
        const std::vector<CBrokenImage>& broken = BrokenImages();
        images.insert(images.end(), broken.begin(), broken.end());
        return images;
    }();
    return s_images;
}
