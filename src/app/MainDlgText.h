#pragma once
// The main dialog's own texts, the same in every window: its title, the
// welcome line and the row count a view leaves in the status line.

#include <string>

// "Lumvex 0.9.3": the product name and the version.
std::string BaseTitle();
// The welcome line of the status line, ending in the maker's web page.
std::string WelcomeText();
// "列表个数 : %d" with the rows a view or a detail list put into the list.
std::string ListCountText(int nCount);
// The status line after the picture command: the picture's size, or that the
// resource is no picture that can be shown.
std::string PictureSizeText(int nWidth, int nHeight);
inline constexpr const char* kNoPictureText = "这个资源不是可以显示的图片";
