/*
 * Checks in one table which keys ListCommandForKey turns into list commands: A, C and F do so only
 * together with Ctrl, while the other letters tried and a key code that is no letter give 0.
 */
#include "listctrl/ListCommandKeys.h"

#include "listctrl/ListCommandTexts.h"

#include <gtest/gtest.h>

namespace {
TEST(ListCommandForKey, CtrlWithALetterRunsItsCommand) {
    const struct {
        int m_nKey;
        bool m_bCtrl;
        int m_nCommand;
    } cases[] = {{'A', true, kCmdSelectAll},
                 {'C', true, kCmdCopyRows},
                 {'F', true, kCmdFind},
                 {'A', false, 0},
                 {'C', false, 0},
                 {'F', false, 0},
                 {'V', true, 0},
                 {'X', true, 0},
                 {0x01000013, true, 0}}; // the last one: an arrow key
    for (const auto& c : cases)
        EXPECT_EQ(ListCommandForKey(c.m_nKey, c.m_bCtrl), c.m_nCommand)
            << c.m_nKey << (c.m_bCtrl ? " with Ctrl" : "");
}
} // namespace
