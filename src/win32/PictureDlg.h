#pragma once
// A resource's picture at its real size, from the .ico or .bmp file bytes the
// core made of it: icons through the icon functions, bitmaps as a DIB.

#include "win32/DialogBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPictureDlg : public CDialogBase {
public:
    explicit CPictureDlg(std::vector<std::uint8_t> vecFile, std::string strTitle);
    ~CPictureDlg() override;

    // Makes the picture; false when the bytes are not one it can draw.
    bool Load();
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;

private:
    bool LoadIcon();
    bool LoadBitmap();
    void Paint();

    std::vector<std::uint8_t> m_vecFile;
    std::string m_strTitle;
    HICON m_hIcon = nullptr;
    std::size_t m_nBitsOffset = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
