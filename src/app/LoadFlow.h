#pragma once
// The one load flow of every front end (the Qt dialog, the Win32 dialog,
// lumvex-dump): clear what refers to the old image, load the new one, and say
// what the window shows about it. The caller shows the texts and, when loaded,
// builds its tree and adds a file's path to the history.

#include "app/ImageSource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CPeImage;

struct CLoadReport {
    // The loader's code: 0 when loaded, else the negative code of the failed load.
    std::int32_t m_nResult = -1;
    // The path, or the request text of a process copy.
    std::string m_strSource;
    std::string m_strStatus;
    // The base title, and the source in brackets when loaded.
    std::string m_strTitle;
    // A failure is also shown in a message box with these texts; an empty
    // caption means the program's own name.
    bool m_bShowBox = false;
    std::string m_strBoxText;
    std::string m_strBoxCaption;

    bool IsLoaded() const { return m_nResult == 0; }
};

// Called before the load: the tree and the list refer to the image about to go.
using ClearViews = std::function<void()>;

CLoadReport LoadImageSource(const CImageSource& source, CPeImage& image,
                            std::string_view strBaseTitle, const ClearViews& clearViews = {});
