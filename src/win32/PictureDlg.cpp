#include "win32/PictureDlg.h"

#include "ResourceIds.h"
#include "document/ResourcePicture.h"
#include "win32/WindowText.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kBmpFileHeaderSize = 14;
// The version passed to CreateIconFromResourceEx for 3.x icons and later.
constexpr DWORD kIconVersion = 0x00030000;

template <typename T> T ReadAt(const std::vector<std::uint8_t>& vec, std::size_t nOffset) {
    T value{};
    std::memcpy(&value, vec.data() + nOffset, sizeof(T));
    return value;
}
} // namespace

CPictureDlg::CPictureDlg(std::vector<std::uint8_t> vecFile, std::string strTitle)
    : CDialogBase(IDD_PICTURE_DIALOG), m_vecFile(std::move(vecFile)),
      m_strTitle(std::move(strTitle)) {}

CPictureDlg::~CPictureDlg() {
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

bool CPictureDlg::Load() {
    if (m_vecFile.size() >= 2 && m_vecFile[0] == 'B' && m_vecFile[1] == 'M')
        return LoadBitmap();
    return LoadIcon();
}

// The first picture of the directory; its size from its own header, which
// the directory's bytes for 256 pixels cannot say.
bool CPictureDlg::LoadIcon() {
    if (m_vecFile.size() < kIconDirSize + kIconEntrySize)
        return false;
    const auto dwBytes = ReadAt<std::uint32_t>(m_vecFile, kIconDirSize + 8);
    const auto dwOffset = ReadAt<std::uint32_t>(m_vecFile, kIconDirSize + 12);
    if (dwOffset > m_vecFile.size() || dwBytes > m_vecFile.size() - dwOffset)
        return false;
    const std::basic_string_view<std::uint8_t> data(m_vecFile.data() + dwOffset, dwBytes);
    if (IsPng(data)) {
        const std::optional<CPictureSize> size = PngSize(data);
        if (!size)
            return false;
        m_nWidth = static_cast<int>(size->dwWidth);
        m_nHeight = static_cast<int>(size->dwHeight);
    } else {
        if (data.size() < sizeof(BITMAPINFOHEADER))
            return false;
        const auto header = ReadAt<BITMAPINFOHEADER>(m_vecFile, dwOffset);
        if (header.biSize < sizeof(BITMAPINFOHEADER))
            return false;
        // The height counts the mask below the colours.
        m_nWidth = std::abs(header.biWidth);
        m_nHeight = std::abs(header.biHeight) / 2;
    }
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return false;
    m_hIcon = ::CreateIconFromResourceEx(m_vecFile.data() + dwOffset, dwBytes, TRUE, kIconVersion,
                                         m_nWidth, m_nHeight, LR_DEFAULTCOLOR);
    return m_hIcon != nullptr;
}

bool CPictureDlg::LoadBitmap() {
    if (m_vecFile.size() < kBmpFileHeaderSize + sizeof(BITMAPINFOHEADER))
        return false;
    const auto dwBits = ReadAt<std::uint32_t>(m_vecFile, 10);
    const auto header = ReadAt<BITMAPINFOHEADER>(m_vecFile, kBmpFileHeaderSize);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || dwBits >= m_vecFile.size())
        return false;
    m_nBitsOffset = dwBits;
    m_nWidth = std::abs(header.biWidth);
    m_nHeight = std::abs(header.biHeight);
    return m_nWidth > 0 && m_nHeight > 0;
}

bool CPictureDlg::OnInitDialog() {
    SetWindowTextUtf8(GetSafeHwnd(), m_strTitle);
    // The client area is the picture, one pixel of it to one of the screen.
    RECT rc{0, 0, m_nWidth, m_nHeight};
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
        ::DrawIconEx(hDC, 0, 0, m_hIcon, m_nWidth, m_nHeight, 0, nullptr, DI_NORMAL);
    } else if (m_nBitsOffset != 0) {
        const auto* pInfo =
            reinterpret_cast<const BITMAPINFO*>(m_vecFile.data() + kBmpFileHeaderSize);
        ::StretchDIBits(hDC, 0, 0, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight,
                        m_vecFile.data() + m_nBitsOffset, pInfo, DIB_RGB_COLORS, SRCCOPY);
    }
    ::EndPaint(GetSafeHwnd(), &ps);
}
