/*
 * Turns Ctrl shortcuts into the command numbers of the context menu; only upper-case letter codes
 * match.
 */
#include "listctrl/ListCommandKeys.h"

#include "listctrl/ListCommandTexts.h"

int ListCommandForKey(int nKey, bool bCtrlDown) {
    if (!bCtrlDown)
        return 0;
    switch (nKey) {
    case 'A':
        return kCmdSelectAll;
    case 'C':
        return kCmdCopyRows;
    case 'F':
        return kCmdFind;
    default:
        return 0;
    }
}
