// Command windows and their panes.
#pragma once

#include <string>
#include <vector>

#include <QPointer>

#include "v_defs.h"

class QWidget;
class QMainWindow;
class QAction;
class QLabel;
class QMenu;
class vWindow;

namespace vkit {
class ControlTable;
class MainWindowWidget;
namespace detail {
struct Access;
}
} // namespace vkit

// Anything a dialog can be a child of: a window or another dialog.
class vBaseWindow {
public:
    explicit vBaseWindow(const char *name);
    virtual ~vBaseWindow();
    vBaseWindow(const vBaseWindow &) = delete;
    vBaseWindow &operator=(const vBaseWindow &) = delete;

    const char *name() const { return name_.c_str(); }
    // The top-level Qt widget (null once it is gone).
    virtual QWidget *qwidget() const = 0;

protected:
    std::string name_;
};

enum PaneType { P_Menu, P_Commands, P_Status, P_Canvas, P_TextCanvas };

// A part of a window built from a table.  Panes are created and deleted by
// the program; a pane deletes the widgets it made if they are still alive,
// whichever of window and pane goes first.
class vPane {
public:
    explicit vPane(PaneType type);
    virtual ~vPane();
    vPane(const vPane &) = delete;
    vPane &operator=(const vPane &) = delete;

    PaneType paneType() const { return type_; }
    vWindow *paneWindow() const { return win_; }

protected:
    friend class vWindow;
    friend struct vkit::detail::Access;
    // Builds the pane's widgets for the window; returns the widget the window
    // places (null when the pane fills a part of the main window itself).
    virtual QWidget *attach(vWindow *win, QMainWindow *mw) = 0;
    // Window-wide SetValue/SetString/GetValue/GetTextIn; each returns true
    // when the pane holds the id.
    virtual bool setValue(ItemVal id, ItemVal val, ItemSetType type);
    virtual bool setString(ItemVal id, const char *str);
    virtual bool getValue(ItemVal id, int &val);
    virtual bool getText(ItemVal id, std::string &text);
    void detachWindow();

    vWindow *win_ = nullptr;

private:
    PaneType type_;
};

class vMenuPane : public vPane {
public:
    explicit vMenuPane(vMenu *menu);
    ~vMenuPane() override;

protected:
    friend struct vkit::detail::Access;
    QWidget *attach(vWindow *win, QMainWindow *mw) override;
    bool setValue(ItemVal id, ItemVal val, ItemSetType type) override;
    bool setString(ItemVal id, const char *str) override;
    bool getValue(ItemVal id, int &val) override;

private:
    struct Item {
        ItemVal id;
        QPointer<QAction> action;
    };
    void addItems(QMenu *menu, vMenu *items);

    vMenu *menu_;
    std::vector<Item> items_;
    std::vector<QPointer<QMenu>> menus_;
};

class vCommandPane : public vPane {
public:
    explicit vCommandPane(CommandObject *table);
    ~vCommandPane() override;

protected:
    friend struct vkit::detail::Access;
    QWidget *attach(vWindow *win, QMainWindow *mw) override;
    bool setValue(ItemVal id, ItemVal val, ItemSetType type) override;
    bool setString(ItemVal id, const char *str) override;
    bool getValue(ItemVal id, int &val) override;
    bool getText(ItemVal id, std::string &text) override;

private:
    CommandObject *table_;
    vkit::ControlTable *controls_ = nullptr;
};

class vStatusPane : public vPane {
public:
    explicit vStatusPane(vStatus *status);
    ~vStatusPane() override;

protected:
    friend struct vkit::detail::Access;
    QWidget *attach(vWindow *win, QMainWindow *mw) override;
    bool setValue(ItemVal id, ItemVal val, ItemSetType type) override;
    bool setString(ItemVal id, const char *str) override;

private:
    struct Field {
        ItemVal id;
        QPointer<QLabel> label;
    };
    vStatus *status_;
    std::vector<Field> fields_;
    QPointer<QWidget> root_;
};

// A top-level window (a QMainWindow): menu bar, command bars stacked under
// it in AddPane order, drawing panes in the middle, status bar at the bottom.
class vWindow : public vBaseWindow {
public:
    explicit vWindow(const char *name = "", int width = 0, int height = 0);
    ~vWindow() override;

    virtual void AddPane(vPane *pane);
    virtual void ShowWindow();
    virtual void SetTitle(const char *title);
    virtual void RaiseWindow();
    // Takes the window off the screen (the application deletes it).
    virtual void CloseWin();
    // Default: theApp->KeyIn.
    virtual void KeyIn(vKey key, unsigned int shift);
    // Default: theApp->AppCommand.
    virtual int WindowCommand(ItemVal id, ItemVal val, CmdType cType);
    // Default: WindowCommand(id, id, C_Menu).
    virtual void MenuCommand(ItemVal id);

    // Applies to every control with that id in every pane and to the menu
    // item with that id; an id without a control is a no-op.
    virtual void SetValue(ItemVal id, ItemVal val, ItemSetType setType);
    virtual void SetString(ItemVal id, const char *str);
    // List: selected row or -1; combo: index; check/radio/toggle: 0/1;
    // unknown id: 0.
    virtual int GetValue(ItemVal id);
    // At most size-1 characters and a NUL; an unknown id gives "".  Returns
    // the number of characters copied.
    virtual int GetTextIn(ItemVal id, char *buf, int size);

    virtual bool IsCmdWindow() const { return false; }
    QWidget *qwidget() const override;

private:
    friend class vPane;
    friend class vkit::MainWindowWidget;
    friend struct vkit::detail::Access;
    void removePane(vPane *pane);

    QPointer<vkit::MainWindowWidget> mw_;
    QPointer<QWidget> barArea_;
    QPointer<QWidget> centralArea_;
    QPointer<QWidget> statusArea_;
    std::vector<vPane *> panes_;
};

class vCmdWindow : public vWindow {
public:
    explicit vCmdWindow(const char *name = "", int width = 0, int height = 0);
    ~vCmdWindow() override;
    bool IsCmdWindow() const override { return true; }
};
