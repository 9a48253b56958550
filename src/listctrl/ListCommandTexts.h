#pragma once
// The list's context menu and the find command's message, as the user sees
// them. The menu texts pad with blanks so that the shortcuts line up.

#include <string>
#include <string_view>

inline constexpr int kCmdSelectAll = 32781;
inline constexpr int kCmdCopyRows = 32779;
inline constexpr int kCmdCopyCell = 32777;
inline constexpr int kCmdFind = 32778;

inline constexpr std::string_view kMenuSelectAll = "选中所有行          Ctrl + A";
inline constexpr std::string_view kMenuCopyRows = "复制选中行数据      Ctrl + C";
inline constexpr std::string_view kMenuCopyCell = "复制当前单元格数据";
inline constexpr std::string_view kMenuFind = "查找                Ctrl + F";

// Shown when Find Next finds nothing: 查找内容 "<text>" CR LF 没有找到!!!!
std::string FormatFindNotFound(std::string_view strFindText);
