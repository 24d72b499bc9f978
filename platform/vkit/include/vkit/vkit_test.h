// Headless test driver of the window toolkit (tests only; link
// vkit_testdriver).
//
// A Harness makes windows testable without a display and without blocking:
// timers and the clock stand still, notices are recorded, questions take
// queued answers, and every modal dialog runs the next queued script
// synchronously instead of a nested event loop.  A dialog with no script, or
// a script that leaves its dialog open, is an error (the dialog closes with
// Cancel); the harness fails the test with its errors when it goes out of
// scope.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QRect>
#include <QWidget>

#include "vkit.h"


namespace vkit {
namespace test {

class Harness;

// Drives the modal dialog a script was given.
class DialogDriver {
public:
    std::string title() const;
    // Text of the main-message label.
    std::string message() const;
    // Label, boxed label, text input, button, check box, radio or combo text.
    std::string text(ItemVal id) const;
    bool isHidden(ItemVal id) const;
    bool isSensitive(ItemVal id) const;
    int value(ItemVal id) const;
    std::vector<std::string> items(ItemVal id) const;
    bool isOpen() const;

    // User actions; each runs the same code a click or key would.
    void type(ItemVal id, const std::string &text);
    void select(ItemVal id, int row);
    void choose(ItemVal id, int index);
    void press(ItemVal id);
    void closeWindow();

    bool screenshot(const std::string &path) const;
    vModalDialog &dialog() { return *dialog_; }

private:
    friend class Harness;
    DialogDriver(Harness &h, vModalDialog &d) : harness_(&h), dialog_(&d) {}
    Harness *harness_;
    vModalDialog *dialog_;
};

enum class Where { Button, Menu };

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    // Queues a script for the next modal dialog (nested dialogs take the
    // following scripts in order).
    void onDialog(std::function<void(DialogDriver &)> script);
    // Answers for AskYN (1 yes, 0 no, -1 cancel) and Reply.
    void answerYN(int answer);
    void answerReply(const std::string &text, int id = M_OK);
    void setClock(int year, int month, int day, int hour, int minute, int second);
    // The steady clock (vSteadyMilliseconds) stands still until moved on.
    void advanceSteadyClock(long long milliseconds);

    // Title and text of each notice shown, in order.
    const std::vector<std::pair<std::string, std::string>> &notices() const;
    // Texts of the yes/no questions asked, in order.
    const std::vector<std::string> &questions() const;
    int beeps() const;
    std::vector<std::string> &errors();

    // Windows.
    void press(vWindow &win, ItemVal id);
    void menu(vWindow &win, ItemVal id);
    bool isSensitive(vWindow &win, ItemVal id, Where where = Where::Button);
    bool isHidden(vWindow &win, ItemVal id);
    int value(vWindow &win, ItemVal id);
    std::string statusText(vWindow &win, ItemVal id);
    std::string text(vWindow &win, ItemVal id);
    std::vector<std::string> items(vWindow &win, ItemVal id);
    void select(vWindow &win, ItemVal id, int row);
    void choose(vWindow &win, ItemVal id, int index);

    // Layout checks: rectangles in the top-level window's coordinates, and
    // the id pairs of visible controls whose rectangles intersect.
    QRect geometry(vDialog &dialog, ItemVal id);
    QRect geometry(vWindow &win, ItemVal id);
    std::vector<std::pair<ItemVal, ItemVal>> overlaps(vDialog &dialog);
    std::vector<std::pair<ItemVal, ItemVal>> overlaps(vWindow &win);

    bool screenshot(vWindow &win, const std::string &path);
    bool screenshot(vDialog &dialog, const std::string &path);

    struct Impl;

private:
    friend class DialogDriver;
    std::unique_ptr<Impl> impl_;
};

// A QApplication (offscreen unless QT_QPA_PLATFORM says otherwise) for tests
// that run without a harness.
void ensureApplication();
// The widget of the first control with that id (null when none).
QWidget *widget(vDialog &dialog, ItemVal id);
QWidget *widget(vWindow &win, ItemVal id);

} // namespace test
} // namespace vkit
