/*
 * Turns file paths into indices of a list view's small-image list, falling back to the standard
 * application icon. Attach has to run first: without an image list AddFileIcon returns -1 and
 * RemoveAllIcons does nothing.
 */
#include "win32/ShellIconList.h"

#include "cmn/platform/WideText_win32.h"

#include <shellapi.h>

namespace {
constexpr int kIconSize = 16;
constexpr int kIconsGrowBy = 4;
} // namespace

void CShellIconList::Attach(HWND hList) {
    m_hImages = ::ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 0, kIconsGrowBy);
    ListView_SetImageList(hList, m_hImages, LVSIL_SMALL);
}

int CShellIconList::AddFileIcon(const std::string& strPath) {
    if (m_hImages == nullptr)
        return -1;
    int nImage = -1;
    SHFILEINFOW info{};
    if (!strPath.empty() &&
        ::SHGetFileInfoW(WideFromUtf8(strPath).c_str(), 0, &info, sizeof(info), SHGFI_ICON) != 0 &&
        info.hIcon != nullptr) {
        // Index -1 appends. The image list keeps its own copy, so the shell's icon can be
        // destroyed at once.
        nImage = ::ImageList_ReplaceIcon(m_hImages, -1, info.hIcon);
        ::DestroyIcon(info.hIcon);
    }
    if (nImage < 0)
        nImage = ::ImageList_ReplaceIcon(m_hImages, -1, ::LoadIconW(nullptr, IDI_APPLICATION));
    return nImage;
}

void CShellIconList::RemoveAllIcons() {
    if (m_hImages != nullptr)
        ::ImageList_Remove(m_hImages, -1);
}
