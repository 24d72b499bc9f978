// Modal dialogs: closing ids, the main message, text inputs, notices and
// questions, the driver's scripts, and one real nested event loop.
#include <gtest/gtest.h>

#include <chrono>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// Shared by every test here, so row order and texts matter: GetTextInIsBounded expects M_OK at
// index 3, counting from 0. The label carries CA_MainMsg, so the message given to ShowModalDialog
// replaces its "X". Button 7 is there as a button that does not close the dialog.
CommandObject okCancelTable[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_TextIn, 4001, 0, "0123456789", nullptr, 0, isSens, 0, 0, 1000, 12, "Input"},
    {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, 0, 4001, 0, nullptr},
    {C_Button, M_OK, M_OK, "OK", nullptr, CA_DefaultButton, isSens, 0, M_Cancel, 4001, 0, nullptr},
    {C_Button, 7, 7, "Other", nullptr, 0, isSens, 0, M_OK, 4001, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

// Refuses OK until its text input holds "yes".
class RefusingDialog : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;
    void DialogCommand(ItemVal id, ItemVal val, CmdType type) override
    {
        // Only OK is held back. Returning here skips both the recording in RecordingDialog and the
        // toolkit's default handling, so the dialog stays open; other ids go straight on.
        if (id == M_OK) {
            char buf[16];
            // 16 bytes hold the initial "0123456789" with its terminator. A longer text would
            // arrive cut, and still differ from "yes".
            GetTextIn(4001, buf, sizeof buf);
            if (std::string(buf) != "yes")
                return;
        }
        RecordingDialog::DialogCommand(id, val, type);
    }
};

} // namespace

TEST(VkitModal, ClosingIds)
{
    struct Case {
        const char *name;
        std::function<void(DialogDriver &)> act;
        ItemVal expected;
    };
    const std::vector<Case> cases = {
        {"OK", [](DialogDriver &d) { d.press(M_OK); }, M_OK},
        {"Cancel", [](DialogDriver &d) { d.press(M_Cancel); }, M_Cancel},
        {"window close", [](DialogDriver &d) { d.closeWindow(); }, M_Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Harness and dialog are built anew for each case, so no script or closed state carries
        // over to the next one.
        Harness h;
        RecordingDialog d(nullptr, "Ids");
        d.AddDialogCmds(okCancelTable);
        // The script must be registered before ShowModalDialog, which runs it and returns only
        // when the dialog is done.
        h.onDialog([&](DialogDriver &dd) {
            EXPECT_EQ(dd.title(), "Ids");
            EXPECT_EQ(dd.message(), " WFdisc: a \n Project: b");
            EXPECT_TRUE(dd.isOpen());
            c.act(dd);
            EXPECT_FALSE(dd.isOpen());
        });
        ItemVal retId = 0;
        // The closing id comes back twice, as the return value and through retId, and both must
        // agree. Closing the window counts as M_Cancel.
        EXPECT_EQ(d.ShowModalDialog(" WFdisc: a \n Project: b", retId), c.expected);
        EXPECT_EQ(retId, c.expected);
    }
}

TEST(VkitModal, SubclassRefusingOkStaysOpen)
{
    Harness h;
    RefusingDialog d(nullptr, "Refuse");
    d.AddDialogCmds(okCancelTable);
    // The first OK meets "0123456789" and is refused. The second passes only if type() replaces
    // the old text, because the handler compares the whole content with "yes".
    h.onDialog([&](DialogDriver &dd) {
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.press(7);   // another button does not close either
        EXPECT_TRUE(dd.isOpen());
        dd.type(4001, "yes");
        dd.press(M_OK);
        EXPECT_FALSE(dd.isOpen());
    });
    ItemVal id;
    EXPECT_EQ(d.ShowModalDialog("", id), M_OK);
}

// The dialog is never shown: its text can be read as soon as AddDialogCmds has built the controls.
TEST(VkitModal, GetTextInIsBounded)
{
    Harness h;
    RecordingDialog d(nullptr, "Text");
    d.AddDialogCmds(okCancelTable);
    char buf[8];
    // The filler makes bytes that GetTextIn did not write recognizable.
    memset(buf, 'z', sizeof buf);
    // The size counts the terminator: 5 leaves room for "0123" and the zero in buf[4], so buf[5]
    // keeps its 'z'. The result is the number of characters copied, 4.
    EXPECT_EQ(d.GetTextIn(4001, buf, 5), 4);
    EXPECT_STREQ(buf, "0123");
    EXPECT_EQ(buf[5], 'z');
    // An id without a control gives length 0 and an empty string, not an untouched buffer.
    EXPECT_EQ(d.GetTextIn(9999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // Filled again because the call above put a terminator into buf[0].
    memset(buf, 'z', sizeof buf);
    // A size of zero or less has no room even for the terminator, so nothing may be written.
    d.GetTextIn(4001, buf, 0);
    d.GetTextIn(4001, buf, -3);
    EXPECT_EQ(buf[0], 'z');
    EXPECT_EQ(vGetcmdIdIndex(M_OK, okCancelTable), 3);
    EXPECT_EQ(vGetcmdIdIndex(12345, okCancelTable), -1);
}

TEST(VkitModal, DialogWithoutScriptFailsAtOnce)
{
    Harness h;
    RecordingDialog d(nullptr, "Unexpected");
    d.AddDialogCmds(okCancelTable);
    // With no script waiting, the harness must end the dialog itself instead of waiting for a
    // user; the time limit checks that.
    const auto start = std::chrono::steady_clock::now();
    ItemVal id;
    EXPECT_EQ(d.ShowModalDialog("", id), M_Cancel);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // ASSERT stops the test here, since the next line would index an empty vector.
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0], "unexpected dialog 'Unexpected'");
    // Emptied so that the size check after the second show counts only the new error.
    h.errors().clear();

    // A script that returns without closing the dialog also ends in M_Cancel, but is reported with
    // a different text.
    h.onDialog([](DialogDriver &) {});
    EXPECT_EQ(d.ShowModalDialog("", id), M_Cancel);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0], "dialog 'Unexpected' left open");
    h.errors().clear();
}

TEST(VkitModal, NestedDialogsTakeTheNextScript)
{
    // Opens a second modal dialog from inside its own command handler. Button 7 is not passed on,
    // so the base class neither records nor handles it.
    class Outer : public RecordingDialog {
    public:
        using RecordingDialog::RecordingDialog;
        ItemVal innerResult = 0;
        void DialogCommand(ItemVal id, ItemVal val, CmdType type) override
        {
            if (id == 7) {
                RecordingDialog inner(this, "Inner");
                inner.AddDialogCmds(okCancelTable);
                ItemVal r;
                innerResult = inner.ShowModalDialog("inner", r);
                return;
            }
            RecordingDialog::DialogCommand(id, val, type);
        }
    };
    Harness h;
    Outer d(nullptr, "Outer");
    d.AddDialogCmds(okCancelTable);
    std::vector<std::string> order;
    // Scripts are used in the order they were registered. This one's press(7) opens the inner
    // dialog, which takes the second script and finishes before press(7) returns; only then does
    // M_OK close the outer dialog.
    h.onDialog([&](DialogDriver &dd) {
        order.push_back(dd.title());
        dd.press(7);
        dd.press(M_OK);
    });
    h.onDialog([&](DialogDriver &dd) {
        order.push_back(dd.title());
        dd.press(M_Cancel);
    });
    ItemVal id;
    EXPECT_EQ(d.ShowModalDialog("", id), M_OK);
    EXPECT_EQ(d.innerResult, M_Cancel);
    EXPECT_EQ(order, (std::vector<std::string>{"Outer", "Inner"}));
}

TEST(VkitModal, NoticesQuestionsAndReplies)
{
    Harness h;
    vNoticeDialog(nullptr, "Notice").Notice("line one\nline two");
    vBeep();
    // Answers are queued ahead and used in order: 1 goes to "Save?", -1 to "Really?".
    h.answerYN(1);
    h.answerYN(-1);
    EXPECT_EQ(vYNReplyDialog(nullptr, "Yes or No").AskYN("Save?"), 1);
    EXPECT_EQ(vYNReplyDialog(nullptr, "Yes or No").AskYN("Really?"), -1);
    h.answerReply("newdir-with-a-long-name");
    char buf[8] = "keep";
    // The reply is cut to the buffer: 8 bytes take the seven characters "newdir-" and the
    // terminator.
    EXPECT_EQ(vReplyDialog(nullptr, "Reply").Reply("Enter name of new directory:", buf, sizeof buf, ""), M_OK);
    EXPECT_STREQ(buf, "newdir-");
    h.answerReply("ignored", M_Cancel);
    // A cancelled reply leaves the caller's buffer alone, so the earlier "newdir-" must survive.
    EXPECT_EQ(vReplyDialog(nullptr, "Reply").Reply("again", buf, sizeof buf, ""), M_Cancel);
    EXPECT_STREQ(buf, "newdir-");

    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_EQ(h.notices()[0].first, "Notice");
    EXPECT_EQ(h.notices()[0].second, "line one\nline two");
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_EQ(h.questions(), (std::vector<std::string>{"Save?", "Really?"}));

    // Both queued answers are used up by now, so this question returns 0, neither yes nor no, and
    // is reported as an error.
    EXPECT_EQ(vYNReplyDialog(nullptr, "Yes or No").AskYN("Unanswered?"), 0);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0], "unanswered question 'Unanswered?'");
    h.errors().clear();
}

// Without a harness the dialog runs a real nested event loop; a timer
// clicks its OK button with the mouse.
TEST(VkitModal, RealExecWithMouseClick)
{
    vkit::test::ensureApplication();
    RecordingDialog d(nullptr, "Real");
    d.AddDialogCmds(okCancelTable);
    // The widgets exist before the dialog is shown, so the button can be looked up here and
    // captured by the timer.
    auto *ok = qobject_cast<QPushButton *>(vkit::test::widget(d, M_OK));
    ASSERT_NE(ok, nullptr);
    bool clicked = false;
    // Started before ShowModalDialog, which blocks; the timer can fire only once the nested loop
    // runs.
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(d.IsDisplayed());
        QTest::mouseClick(ok, Qt::LeftButton);
        clicked = true;
    });
    // A safety net so that a broken click cannot hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    // Closing the window gives M_Cancel, so a lost click fails the M_OK check after five seconds.
    // The guard is declared after d and destroyed before it, so the timeout cannot reach a dead
    // dialog.
    QObject::connect(&guard, &QTimer::timeout, [&] { d.qwidget()->close(); });
    guard.start(5000);
    ItemVal id = 0;
    EXPECT_EQ(d.ShowModalDialog("real loop", id), M_OK);
    EXPECT_TRUE(clicked);
    ASSERT_EQ(d.commands.size(), 1u);
    // One click must give exactly one command, with the id and value from the M_OK row of the
    // table.
    EXPECT_EQ(d.commands[0], std::make_tuple(M_OK, M_OK, C_Button));
}

// Enter in a text input presses the default button (a real nested loop).
TEST(VkitModal, EnterPressesTheDefaultButton)
{
    vkit::test::ensureApplication();
    RecordingDialog d(nullptr, "Enter");
    d.AddDialogCmds(okCancelTable);
    QWidget *input = vkit::test::widget(d, 4001);
    ASSERT_NE(input, nullptr);
    // The key goes to the text input, not to a button; M_OK is reached because its row carries
    // CA_DefaultButton.
    QTimer::singleShot(50, [&] {
        input->setFocus();
        QTest::keyClick(input, Qt::Key_Return);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { d.qwidget()->close(); });
    guard.start(5000);
    ItemVal id = 0;
    EXPECT_EQ(d.ShowModalDialog("", id), M_OK);
}
