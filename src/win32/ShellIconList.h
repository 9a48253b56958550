#pragma once
// A task manager list's file icons: the shell's icon of each file, scaled to
// 16 x 16 into the list view's small-image list, or the standard application
// icon when the shell has none. The list view owns and destroys the image list.

#include "taskmgr/FileIconList.h"

#include <windows.h>

#include <commctrl.h>

class CShellIconList : public CFileIconList {
public:
    // Creates the image list and makes it the list view's small-image list.
    void Attach(HWND hList);
    HIMAGELIST GetSafeHandle() const { return m_hImages; }

    int AddFileIcon(const std::string& strPath) override;
    void RemoveAllIcons() override;

private:
    HIMAGELIST m_hImages = nullptr;
};
