#pragma once
// The context menu of both task manager lists (menu 137).

#include <array>

inline constexpr int kTaskMenuId = 137;
inline constexpr int kCmdRefresh = 32782;
inline constexpr int kCmdAnalyzeFile = 32785;
inline constexpr int kCmdAnalyzeMemory = 32786;
// A separator in the item table.
inline constexpr int kCmdSeparator = 0;

struct TaskMenuItem {
    const char* m_pszText; // null for the separator
    int m_nCommand;
};

inline constexpr std::array<TaskMenuItem, 4> kTaskMenuItems{{
    {"刷新", kCmdRefresh},
    {nullptr, kCmdSeparator},
    {"分析 物理文件", kCmdAnalyzeFile},
    {"分析 内存镜像", kCmdAnalyzeMemory},
}};
