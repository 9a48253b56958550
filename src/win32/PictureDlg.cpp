#include "win32/PictureDlg.h"

#include "ResourceIds.h"
#include "win32/WindowPlacement.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {
// The version passed to CreateIconFromResourceEx for 3.x icons and later.
constexpr DWORD kIconVersion = 0x00030000;
// The space round the picture, in dialog units: the templates' own margin.
constexpr int kMarginUnits = 7;
// Far above any screen, and far enough below INT_MAX that the frame's
// widths added to it cannot overflow.
constexpr long long kLargestClient = INT_MAX / 4;

LONG ClientExtent(int nPicture, LONG nMargin) {
    return static_cast<LONG>(std::min(nPicture + 2LL * nMargin, kLargestClient));
}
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
    HWND hWnd = GetSafeHwnd();
    SetWindowTextUtf8(hWnd, m_strTitle);
    // The picture at its real size, one pixel of it to one of the screen, with
    // a margin round it; the window no narrower than its title and close box.
    RECT rcMargin{0, 0, kMarginUnits, kMarginUnits};
    ::MapDialogRect(hWnd, &rcMargin);
    RECT rc{0, 0, ClientExtent(Width(), rcMargin.right), ClientExtent(Height(), rcMargin.bottom)};
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
    const auto dwExStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
    ::AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    const int nWidth =
        std::max(static_cast<int>(rc.right - rc.left), CaptionWidth(hWnd, m_strTitle));
    ::SetWindowPos(hWnd, nullptr, 0, 0, nWidth, rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

RECT CPictureDlg::PictureRect() const {
    RECT rcClient{};
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    // Centred: the client is wider than the picture when the title is.
    const LONG nLeft = (rcClient.right - Width()) / 2;
    const LONG nTop = (rcClient.bottom - Height()) / 2;
    return RECT{nLeft, nTop, nLeft + Width(), nTop + Height()};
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
    const RECT rc = PictureRect();
    if (m_hIcon != nullptr) {
        ::DrawIconEx(hDC, rc.left, rc.top, m_hIcon, Width(), Height(), 0, nullptr, DI_NORMAL);
    } else if (m_picture.eFormat == PictureFormat::Bitmap) {
        // The header, the colour table and every pixel row are in vecBytes.
        const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(m_picture.vecBytes.data());
        ::StretchDIBits(hDC, rc.left, rc.top, Width(), Height(), 0, 0, Width(), Height(),
                        m_picture.vecBytes.data() + m_picture.cbPixelOffset, pInfo, DIB_RGB_COLORS,
                        SRCCOPY);
    }
    ::EndPaint(GetSafeHwnd(), &ps);
}
