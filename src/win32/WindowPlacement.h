#pragma once
// Where a dialog opens and how wide its title bar needs it: centred over its
// owner and kept inside the owner's monitor, wide enough for its whole title.

#include <windows.h>

#include <string_view>

// The window's rectangle moved so that its centre is the owner's, then shifted
// into the work area; one larger than the work area keeps to its left and top
// edges, where its title bar and system menu are.
RECT CenteredRect(const RECT& rcWindow, const RECT& rcOwner, const RECT& rcWork);

// Moves the window over its owner as CenteredRect says. An owner that is
// hidden or minimised has no place of its own: then the window is centred in
// that owner's monitor's work area. A window without an owner stays put.
void CenterOverOwner(HWND hWnd);

// The outer width a window with this window's styles needs for the whole
// title in the caption font, beside its caption buttons and inside its frame;
// at most the width of the work area of its owner's monitor (its own, when
// it has no owner).
int CaptionWidth(HWND hWnd, std::string_view strTitle);
