#pragma once
// Window and control texts in UTF-8, converted at the Win32 calls.

#include <windows.h>

#include <string>
#include <string_view>

std::string GetWindowTextUtf8(HWND hWnd);
void SetWindowTextUtf8(HWND hWnd, std::string_view strText);
// A message box with only an OK button and no icon; an empty caption gives
// the system's default one.
void ShowOkBox(HWND hOwner, std::string_view strText, std::string_view strCaption);
