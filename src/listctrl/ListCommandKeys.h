#pragma once
// Which list command a key press runs.

// The command of Ctrl with the letter whose key code is nKey ('A', 'C' or
// 'F'; Shift does not matter), or 0 when the key is left to the list.
int ListCommandForKey(int nKey, bool bCtrlDown);
