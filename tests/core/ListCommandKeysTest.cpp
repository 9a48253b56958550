#include "listctrl/ListCommandKeys.h"

#include "listctrl/ListCommandTexts.h"
#include "listctrl/ListCommands.h"
#include "views/TreeMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {
// Records which of the commands ran.
class CCommandRecord : public CListCommandTarget {
public:
    std::vector<std::string> m_vecRun;
    void OnSelectAll() override { m_vecRun.emplace_back("select all"); }
    void OnCopyRows() override { m_vecRun.emplace_back("copy rows"); }
    void OnCopyCell() override { m_vecRun.emplace_back("copy cell"); }
    void OnFind() override { m_vecRun.emplace_back("find"); }
};
} // namespace

TEST(ListCommandsTest, EachMenuCommandAndKeyRunsItsOneCommand) {
    const struct {
        int m_nCommand;
        const char* m_pszRun; // null: no command runs
    } commands[] = {{kCmdSelectAll, "select all"},
                    {kCmdCopyRows, "copy rows"},
                    {kCmdCopyCell, "copy cell"},
                    {kCmdFind, "find"},
                    {0, nullptr},
                    {kCmdViewFirstThunk, nullptr}};
    for (const auto& command : commands) {
        CCommandRecord record;
        EXPECT_EQ(RunListCommand(command.m_nCommand, record), command.m_pszRun != nullptr);
        EXPECT_EQ(record.m_vecRun, command.m_pszRun != nullptr
                                       ? std::vector<std::string>{command.m_pszRun}
                                       : std::vector<std::string>{})
            << command.m_nCommand;
    }
    CCommandRecord record;
    EXPECT_TRUE(RunListKeyCommand('C', true, record));
    EXPECT_FALSE(RunListKeyCommand('C', false, record));
    EXPECT_FALSE(RunListKeyCommand('X', true, record));
    EXPECT_EQ(record.m_vecRun, std::vector<std::string>{"copy rows"});
}
