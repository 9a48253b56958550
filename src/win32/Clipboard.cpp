/*
 * Carries text between UTF-8 strings and the clipboard's UTF-16 memory. Copying fills its block
 * before it opens the clipboard, so a failure up to then leaves the old contents in place.
 */
#include "win32/Clipboard.h"

#include "cmn/platform/WideText_win32.h"

#include <cstring>

void CopyTextToClipboard(HWND hOwner, std::string_view strText) {
    if (hOwner == nullptr)
        return;
    const std::wstring strWide = WideFromUtf8(strText);
    // "abc" takes (3 + 1) * 2 = 8 bytes, the last two for the terminator.
    const SIZE_T cbText = (strWide.size() + 1) * sizeof(wchar_t);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cbText);
    if (hMem == nullptr)
        return;
    void* pMem = ::GlobalLock(hMem);
    // Until the clipboard takes the block it belongs to this function, so each later failure frees
    // it.
    if (pMem == nullptr) {
        ::GlobalFree(hMem);
        return;
    }
    // The terminator comes from the zeroing.
    std::memcpy(pMem, strWide.data(), strWide.size() * sizeof(wchar_t));
    ::GlobalUnlock(hMem);
    if (!::OpenClipboard(hOwner)) {
        ::GlobalFree(hMem);
        return;
    }
    ::EmptyClipboard();
    // The clipboard owns the memory once it took it.
    if (::SetClipboardData(CF_UNICODETEXT, hMem) == nullptr)
        ::GlobalFree(hMem);
    ::CloseClipboard();
}

std::string ReadClipboardText(HWND hOwner) {
    if (!::OpenClipboard(hOwner))
        return {};
    std::string strText;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    // The handle stays the clipboard's: it is unlocked but not freed.
    if (hData != nullptr) {
        if (const auto* pszText = static_cast<const wchar_t*>(::GlobalLock(hData))) {
            strText = Utf8FromWide(pszText);
            ::GlobalUnlock(hData);
        }
    }
    ::CloseClipboard();
    return strText;
}
