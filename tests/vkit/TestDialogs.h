// Small dialog and window classes shared by the toolkit tests.
#pragma once

#include <tuple>
#include <vector>

#include "vkit/vkit.h"

// A dialog that records every command it receives and then hands it to the
// toolkit's default handling.
class RecordingDialog : public vModalDialog {
public:
    using vModalDialog::vModalDialog;
    std::vector<std::tuple<ItemVal, ItemVal, CmdType>> commands;
    void DialogCommand(ItemVal id, ItemVal val, CmdType type) override
    {
        commands.emplace_back(id, val, type);
        vModalDialog::DialogCommand(id, val, type);
    }
};

// A command window that records its commands.
class RecordingWindow : public vCmdWindow {
public:
    using vCmdWindow::vCmdWindow;
    std::vector<std::tuple<ItemVal, ItemVal, CmdType>> commands;
    int WindowCommand(ItemVal id, ItemVal val, CmdType type) override
    {
        commands.emplace_back(id, val, type);
        return vCmdWindow::WindowCommand(id, val, type);
    }
};

inline CommandObject endOfList()
{
    return {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr};
}

// The expected result of Harness::overlaps (printed pairs on failure).
inline std::vector<std::pair<ItemVal, ItemVal>> noOverlaps()
{
    return {};
}
