#include "listctrl/ListCommands.h"

#include "listctrl/ListCommandKeys.h"
#include "listctrl/ListCommandTexts.h"

bool RunListCommand(int nCommand, CListCommandTarget& target) {
    switch (nCommand) {
    case kCmdSelectAll:
        target.OnSelectAll();
        return true;
    case kCmdCopyRows:
        target.OnCopyRows();
        return true;
    case kCmdCopyCell:
        target.OnCopyCell();
        return true;
    case kCmdFind:
        target.OnFind();
        return true;
    default:
        return false;
    }
}

bool RunListKeyCommand(int nKey, bool bCtrlDown, CListCommandTarget& target) {
    return RunListCommand(ListCommandForKey(nKey, bCtrlDown), target);
}
