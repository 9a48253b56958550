// Ids of the Windows resources and of their controls and commands, shared by
// the resource script and the window code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_LUMVEX_DIALOG 102
#define IDD_TASK_DIALOG 105
#define IDD_PICTURE_DIALOG 106
#define IDR_MAINFRAME 128
#define IDR_MENU_LIST 135
#define IDR_MENU_TASK 137

// Main dialog.
#define IDC_LIST_PE 1001
#define IDC_TREE_PE 1002
#define IDC_BTN_OPEN 1003
#define IDC_BTN_ANALYZE 1005
#define IDC_BTN_ABOUT 1006
#define IDC_COMBO_PATH 1007
#define IDC_EDIT_STATUS 1009
#define IDC_BTN_TASKMGR 1019

// About box; its labels of the build's texts get ids so they can be set.
#define IDC_EDIT_PRODUCT 1009
#define IDC_EDIT_VERSION 1016
#define IDC_BTN_WEBPAGE 1017
#define IDC_BTN_MAIL 1018
#define IDC_TEXT_LEGAL 1030
#define IDC_TEXT_MOTTO 1031

// Task manager.
#define IDC_LIST_PROCESS 1020
#define IDC_LIST_MODULE 1021
#define IDC_EDIT_PROCESS_COUNT 1022
#define IDC_EDIT_MODULE_COUNT 1023

// Commands of the tree's, the list's and the task manager's menus.
#define ID_VIEW_RELOCATION_ITEMS 32771
#define ID_VIEW_ORIGINAL_FIRST_THUNK 32773
#define ID_VIEW_FIRST_THUNK 32774
#define ID_VIEW_EXPORT_ITEMS 32775
#define ID_LIST_COPY_CELL 32777
#define ID_LIST_FIND 32778
#define ID_LIST_COPY_ROWS 32779
#define ID_LIST_SELECT_ALL 32781
#define ID_TASK_REFRESH 32782
#define ID_TASK_ANALYZE_FILE 32785
#define ID_TASK_ANALYZE_MEMORY 32786
#define ID_VIEW_DELAY_NAME_TABLE 32790
#define ID_VIEW_DELAY_ADDRESS_TABLE 32791
#define ID_VIEW_TLS_CALLBACKS 32792
#define ID_VIEW_SAFE_SEH_HANDLERS 32793
#define ID_VIEW_GUARD_CF_FUNCTIONS 32794
#define ID_VIEW_RESOURCE_CONTENT 32795
#define ID_SHOW_RESOURCE_PICTURE 32796
#define ID_VIEW_METADATA_ROOT 32797

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
