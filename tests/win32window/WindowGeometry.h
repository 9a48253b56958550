#pragma once
// Where the window tests find a window's parts: its close box by the window's
// own hit test, a caption's text width, a rectangle's centre.

#include <windows.h>

#include <string>

// The screen x of the close box's left edge, from the window's hit test along
// the middle of its caption; -1 when no point there is the close box.
int CloseBoxLeft(HWND hWnd);
// The width of the text in the font the system draws captions with.
int CaptionTextWidth(const std::string& strText);
// Twice the centre, so that odd sizes need no rounding.
POINT DoubleCentre(const RECT& rc);
bool Contains(const RECT& rcOuter, const RECT& rcInner);
// The work area of the monitor the window is on.
RECT WorkAreaOf(HWND hWnd);
