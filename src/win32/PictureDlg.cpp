#include "win32/PictureDlg.h"

#include "ResourceIds.h"
#include "win32/WindowText.h"

#include <climits>
#include <utility>

namespace {
// The version passed to CreateIconFromResourceEx for 3.x icons and later.
constexpr DWORD kIconVersion = 0x00030000;
} // namespace

CPictureDlg::CPictureDlg(CCheckedPicture picture, std::string strTitle)
    : CDialogBase(IDD_PICTURE_DIALOG), m_picture(std::move(picture)),
      m_strTitle(std::move(strTitle)) {}

CPictureDlg::~CPictureDlg() {
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

bool CPictureDlg::Load() {
    if (m_picture.dwWidth > INT_MAX || m_picture.dwHeight > INT_MAX ||
        m_picture.vecBytes.size() > ULONG_MAX)
        return false;
    if (m_picture.eFormat == PictureFormat::Bitmap)
        return true;
    m_hIcon = ::CreateIconFromResourceEx(m_picture.vecBytes.data(),
                                         static_cast<DWORD>(m_picture.vecBytes.size()), TRUE,
                                         kIconVersion, Width(), Height(), LR_DEFAULTCOLOR);
    return m_hIcon != nullptr;
}

bool CPictureDlg::OnInitDialog() {
    SetWindowTextUtf8(GetSafeHwnd(), m_strTitle);
    // The client area is the picture, one pixel of it to one of the screen.
    RECT rc{0, 0, Width(), Height()};
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(GetSafeHwnd(), GWL_STYLE));
    const auto dwExStyle = static_cast<DWORD>(::GetWindowLongW(GetSafeHwnd(), GWL_EXSTYLE));
    ::AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CPictureDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM, LRESULT&) {
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return true;
    case WM_CLOSE:
        End(IDCANCEL);
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            End(LOWORD(wParam));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CPictureDlg::Paint() {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
    if (m_hIcon != nullptr) {
        ::DrawIconEx(hDC, 0, 0, m_hIcon, Width(), Height(), 0, nullptr, DI_NORMAL);
    } else if (m_picture.eFormat == PictureFormat::Bitmap) {
        // The header, the colour table and every pixel row are in vecBytes.
        const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(m_picture.vecBytes.data());
        ::StretchDIBits(hDC, 0, 0, Width(), Height(), 0, 0, Width(), Height(),
                        m_picture.vecBytes.data() + m_picture.cbPixelOffset, pInfo, DIB_RGB_COLORS,
                        SRCCOPY);
    }
    ::EndPaint(GetSafeHwnd(), &ps);
}
