#pragma once
// A resource's picture at its real size, drawn from the core's checked
// picture alone: icons and PNGs through the icon functions, bitmaps as the
// DIB whose pixel bytes the check has found in the resource.

#include "document/ResourcePicture.h"
#include "win32/DialogBase.h"

#include <string>

class CPictureDlg : public CDialogBase {
public:
    CPictureDlg(CCheckedPicture picture, std::string strTitle);
    ~CPictureDlg() override;

    // Makes what the dialog draws; false when the system cannot draw the picture.
    bool Load();
    int Width() const { return static_cast<int>(m_picture.dwWidth); }
    int Height() const { return static_cast<int>(m_picture.dwHeight); }
    const CCheckedPicture& Picture() const { return m_picture; }
    // Where the picture is drawn, in client coordinates: its real size, centred.
    RECT PictureRect() const;

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;

private:
    void Paint();

    CCheckedPicture m_picture;
    std::string m_strTitle;
    HICON m_hIcon = nullptr;
};
