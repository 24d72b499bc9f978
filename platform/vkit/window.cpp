// Command windows and their panes.
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "internal.h"
#include "vkit/vapp.h"
#include "vkit/vwindow.h"

// ---------------------------------------------------------------- base

vBaseWindow::vBaseWindow(const char *name) : name_(name ? name : "") {}

vBaseWindow::~vBaseWindow() = default;

// ---------------------------------------------------------------- panes

vPane::vPane(PaneType type) : type_(type) {}

// A pane may die before or after its window. While attached it takes itself off the window's list;
// once ~vWindow has called detachWindow, win_ is null and nothing is touched.
vPane::~vPane()
{
    if (win_)
        win_->removePane(this);
}

void vPane::detachWindow()
{
    win_ = nullptr;
}

// The base pane knows no items: false means "not mine", and the window's lookups go on to the next
// pane.
bool vPane::setValue(ItemVal, ItemVal, ItemSetType) { return false; }
bool vPane::setString(ItemVal, const char *) { return false; }
bool vPane::getValue(ItemVal, int &) { return false; }
bool vPane::getText(ItemVal, std::string &) { return false; }

vMenuPane::vMenuPane(vMenu *menu) : vPane(P_Menu), menu_(menu) {}

vMenuPane::~vMenuPane()
{
    for (Item &it : items_)
        if (it.action)
            vkit::detail::retire(it.action);
    // A QPointer turns null when Qt destroys its menu, so menus that went with the main window are
    // skipped here.
    for (QPointer<QMenu> &m : menus_)
        if (m)
            vkit::detail::retire(m);
}

// Walks a table that ends at the first entry with a null label, and calls itself for each submenu.
// Submenu titles go into menus_ but not into items_, so setValue and setString cannot reach them
// by id.
void vMenuPane::addItems(QMenu *menu, vMenu *items)
{
    for (vMenu *m = items; m && m->label; ++m) {
        if (std::string(m->label) == "-") {
            QAction *sep = menu->addSeparator();
            // The separator is kept under its id so that setValue can reach it; setString,
            // getValue and Access::action pass over it.
            items_.push_back({m->menuId, sep});
            continue;
        }
        if (m->SubMenu) {
            QMenu *sub = menu->addMenu(vkit::toQ(m->label));
            menus_.push_back(sub);
            addItems(sub, m->SubMenu);
            continue;
        }
        QAction *a = menu->addAction(vkit::toQ(m->label));
        a->setEnabled((m->sensitive & isSens) != 0);
        if (m->sensitive & isChk) {
            a->setCheckable(true);
            // An isChk entry starts checked, not merely checkable; a program that wants it off has
            // to set Checked to 0.
            a->setChecked(true);
        }
        if (m->accel)
            a->setShortcut(QKeySequence(m->accel | static_cast<int>(m->kShift)));
        // The id is copied into the handler, which then needs no table entry. For a checkable
        // entry Qt flips the mark before it emits triggered, so a GetValue made inside MenuCommand
        // sees the new state.
        const ItemVal id = m->menuId;
        QObject::connect(a, &QAction::triggered, a, [this, id]() {
            vkit::detail::DispatchScope scope;
            if (win_)
                win_->MenuCommand(id);
        });
        items_.push_back({id, a});
    }
}

QWidget *vMenuPane::attach(vWindow *win, QMainWindow *mw)
{
    // win_ is set before any action is connected, since the handlers read it at each click and do
    // nothing while it is null.
    win_ = win;
    QMenuBar *bar = mw->menuBar();
    for (vMenu *m = menu_; m && m->label; ++m) {
        if (m->SubMenu) {
            QMenu *menu = bar->addMenu(vkit::toQ(m->label));
            menus_.push_back(menu);
            addItems(menu, m->SubMenu);
        } else {
            QAction *a = bar->addAction(vkit::toQ(m->label));
            a->setEnabled((m->sensitive & isSens) != 0);
            const ItemVal id = m->menuId;
            QObject::connect(a, &QAction::triggered, a, [this, id]() {
                vkit::detail::DispatchScope scope;
                if (win_)
                    win_->MenuCommand(id);
            });
            items_.push_back({id, a});
        }
    }
    // The menus already sit in the main window's own menu bar. Null tells AddPane that there is no
    // widget to place.
    return nullptr;
}

// Changes every entry with this id, so duplicates stay in step. The result tells whether an entry
// was found, even when the set type is one that menus do not use.
bool vMenuPane::setValue(ItemVal id, ItemVal val, ItemSetType type)
{
    bool found = false;
    for (Item &it : items_) {
        if (it.id != id || !it.action)
            continue;
        found = true;
        if (type == Sensitive) {
            it.action->setEnabled(val != 0);
        } else if (type == Checked) {
            // An entry without isChk becomes checkable on its first Checked setting, and only from
            // then on does getValue answer for it. setChecked does not emit triggered, so no
            // MenuCommand follows from here.
            it.action->setCheckable(true);
            it.action->setChecked(val != 0);
        }
    }
    return found;
}

bool vMenuPane::setString(ItemVal id, const char *str)
{
    bool found = false;
    for (Item &it : items_)
        if (it.id == id && it.action && !it.action->isSeparator()) {
            it.action->setText(vkit::toQ(str));
            found = true;
        }
    return found;
}

bool vMenuPane::getValue(ItemVal id, int &val)
{
    for (Item &it : items_)
        if (it.id == id && it.action && it.action->isCheckable()) {
            val = it.action->isChecked() ? 1 : 0;
            return true;
        }
    return false;
}

// Returns the first match only, whereas setValue and setString change all entries that share the
// id.
QAction *vkit::detail::Access::action(vMenuPane &p, ItemVal id)
{
    for (vMenuPane::Item &it : p.items_)
        if (it.id == id && it.action && !it.action->isSeparator())
            return it.action;
    return nullptr;
}

vCommandPane::vCommandPane(CommandObject *table) : vPane(P_Commands), table_(table) {}

vCommandPane::~vCommandPane()
{
    delete controls_;
}

QWidget *vCommandPane::attach(vWindow *win, QMainWindow *)
{
    win_ = win;
    // Attaching again replaces the old control table. Before the first attach controls_ is null,
    // and the four value methods below answer false.
    delete controls_;
    controls_ = new vkit::ControlTable(vkit::ControlTable::Mode::Bar, [this](ItemVal id, ItemVal val, CmdType t) {
        if (win_)
            win_->WindowCommand(id, val, t);
    });
    return controls_->build(table_, nullptr);
}

bool vCommandPane::setValue(ItemVal id, ItemVal val, ItemSetType type)
{
    return controls_ && controls_->setValue(id, val, type);
}

bool vCommandPane::setString(ItemVal id, const char *str)
{
    return controls_ && controls_->setString(id, str);
}

bool vCommandPane::getValue(ItemVal id, int &val)
{
    return controls_ && controls_->getValue(id, val);
}

bool vCommandPane::getText(ItemVal id, std::string &text)
{
    return controls_ && controls_->getText(id, text);
}

vStatusPane::vStatusPane(vStatus *status) : vPane(P_Status), status_(status) {}

vStatusPane::~vStatusPane()
{
    // The labels are children of the row's frame, so retiring the frame takes them along.
    if (root_)
        vkit::detail::retire(root_);
}

// Builds the row from a table that ends at a null label. The fields keep the order of the table
// and are found again by statId.
QWidget *vStatusPane::attach(vWindow *win, QMainWindow *)
{
    win_ = win;
    // A row of labels of its own: QStatusBar would frame every field.
    auto *bar = new QFrame();
    bar->setFrameStyle(QFrame::NoFrame);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(6);
    root_ = bar;
    for (vStatus *s = status_; s && s->label; ++s) {
        auto *l = new QLabel(vkit::toQ(s->label));
        // Plain text keeps Qt from reading a label or a later setString text as markup.
        l->setTextFormat(Qt::PlainText);
        if (!(s->attrs & CA_NoBorder)) {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setLineWidth(1);
        }
        l->setMargin(2);
        // The initial text, trailing blanks included, sets the width.
        const QFontMetrics fm(l->font());
        const int width = s->width > 0 ? s->width : fm.horizontalAdvance(l->text());
        // The minimum covers the text plus frame and margin on both sides and 2 spare pixels: a
        // width of 40 gives 40 + 2 * (1 + 2) + 2 = 48 with a border and 46 without.
        l->setMinimumWidth(width + 2 * (l->frameWidth() + l->margin()) + 2);
        l->setEnabled(s->sensitive != 0);
        row->addWidget(l);
        fields_.push_back({s->statId, l});
    }
    // The stretch takes the spare width, which keeps the fields together at the left.
    row->addStretch(1);
    return bar;
}

bool vStatusPane::setValue(ItemVal id, ItemVal val, ItemSetType type)
{
    bool found = false;
    for (Field &f : fields_)
        if (f.id == id && f.label) {
            found = true;
            if (type == Sensitive)
                f.label->setEnabled(val != 0);
            else if (type == Hidden)
                f.label->setVisible(val == 0);
        }
    return found;
}

bool vStatusPane::setString(ItemVal id, const char *str)
{
    bool found = false;
    for (Field &f : fields_)
        if (f.id == id && f.label) {
            f.label->setText(vkit::toQ(str));
            found = true;
        }
    return found;
}

QLabel *vkit::detail::Access::field(vStatusPane &p, ItemVal id)
{
    for (vStatusPane::Field &f : p.fields_)
        if (f.id == id && f.label)
            return f.label;
    return nullptr;
}

// ---------------------------------------------------------------- windows

namespace vkit {

MainWindowWidget::MainWindowWidget(vWindow *w) : owner(w) {}

// Handles the user's request to close. The order matters: the event is refused first, then the
// program's code runs inside its own block, and retired windows are flushed only after that
// block's DispatchScope has ended.
void MainWindowWidget::closeEvent(QCloseEvent *e)
{
    // The application decides: it closes and deletes the window.
    e->ignore();
    if (!owner)
        return;
    {
        detail::DispatchScope scope;
        vWindow *win = owner;
        if (theApp)
            theApp->CloseAppWin(win);
        else
            win->CloseWin();
    }
    // No program code of the window runs any more: the window object goes
    // now, its widgets (this one included) once this event has returned.
    detail::flushRetiredWindows();
}

void MainWindowWidget::keyPressEvent(QKeyEvent *e)
{
    // A widget can outlive its window object for a while, because ~vWindow clears owner and only
    // then retires the widget. Keys that arrive in between take Qt's default path.
    if (!owner) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    detail::DispatchScope scope;
    owner->KeyIn(e->key(), static_cast<unsigned int>(e->modifiers()));
}

} // namespace vkit

// Stacks three areas in one column: command bars, centre, status. They start empty and AddPane
// fills them. Unless width and height are both positive, Qt chooses the size.
vWindow::vWindow(const char *name, int width, int height) : vBaseWindow(name)
{
    mw_ = new vkit::MainWindowWidget(this);
    mw_->setWindowTitle(vkit::toQ(name));
    auto *central = new QWidget(mw_);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    barArea_ = new QWidget(central);
    auto *bars = new QVBoxLayout(barArea_);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(1);
    centralArea_ = new QWidget(central);
    auto *middle = new QVBoxLayout(centralArea_);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    statusArea_ = new QWidget(central);
    auto *bottom = new QVBoxLayout(statusArea_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    column->addWidget(barArea_);
    // Only the centre has a stretch factor, so it takes the extra height when the window grows.
    column->addWidget(centralArea_, 1);
    column->addWidget(statusArea_);
    mw_->setCentralWidget(central);
    if (width > 0 && height > 0)
        mw_->resize(width, height);
}

vWindow::~vWindow()
{
    // A window deleted by the program itself must not be deleted again by
    // Exit or at the end of the program.
    if (theApp)
        theApp->unregister(this);
    vkit::detail::forgetWindow(this);
    // The window does not delete its panes. It clears their back pointers, so a pane destroyed
    // later does not call removePane on a dead window.
    for (vPane *p : panes_)
        p->detachWindow();
    panes_.clear();
    if (mw_) {
        mw_->owner = nullptr;
        vkit::detail::retire(mw_);
    }
}

void vWindow::removePane(vPane *pane)
{
    for (auto it = panes_.begin(); it != panes_.end(); ++it)
        if (*it == pane) {
            panes_.erase(it);
            return;
        }
}

// Attaches the pane, records it, then places its widget by pane type; within an area, panes stand
// in the order they were added.
void vWindow::AddPane(vPane *pane)
{
    if (!pane || !mw_)
        return;
    QWidget *w = pane->attach(this, mw_);
    // Recorded even when attach gave no widget, otherwise SetValue and GetValue would never reach
    // a menu pane.
    panes_.push_back(pane);
    if (!w)
        return;
    if (pane->paneType() == P_Commands)
        static_cast<QVBoxLayout *>(barArea_->layout())->addWidget(w, 0, Qt::AlignLeft);
    else if (pane->paneType() == P_Status)
        static_cast<QVBoxLayout *>(statusArea_->layout())->addWidget(w);
    else
        static_cast<QVBoxLayout *>(centralArea_->layout())->addWidget(w, 1);
    w->show();
}

void vWindow::ShowWindow()
{
    if (mw_)
        mw_->show();
}

void vWindow::SetTitle(const char *title)
{
    if (mw_)
        mw_->setWindowTitle(vkit::toQ(title));
}

void vWindow::RaiseWindow()
{
    if (mw_) {
        mw_->raise();
        mw_->activateWindow();
    }
}

// Only hides the widget: the window object and its panes live on, and ShowWindow brings them back.
void vWindow::CloseWin()
{
    if (mw_)
        mw_->hide();
}

void vWindow::KeyIn(vKey key, unsigned int shift)
{
    if (theApp)
        theApp->KeyIn(this, key, shift);
}

int vWindow::WindowCommand(ItemVal id, ItemVal val, CmdType cType)
{
    if (theApp)
        theApp->AppCommand(this, id, val, cType);
    return 0;
}

void vWindow::MenuCommand(ItemVal id)
{
    // A menu choice joins the same path as a control, with the id passed as the value too and
    // C_Menu as the type.
    WindowCommand(id, id, C_Menu);
}

void vWindow::SetValue(ItemVal id, ItemVal val, ItemSetType setType)
{
    // The loop runs over a copy, so its iterators stay valid if a pane's change leads to code that
    // adds or removes panes.
    const std::vector<vPane *> panes = panes_;
    for (vPane *p : panes)
        p->setValue(id, val, setType);
}

void vWindow::SetString(ItemVal id, const char *str)
{
    const std::vector<vPane *> panes = panes_;
    for (vPane *p : panes)
        p->setString(id, str);
}

int vWindow::GetValue(ItemVal id)
{
    // Menus are asked last: when a control and a menu entry share an id, the control's value wins.
    // An unknown id gives 0, the same as a real value of 0.
    for (vPane *p : panes_) {
        if (p->paneType() == P_Menu)
            continue;
        int v = 0;
        if (p->getValue(id, v))
            return v;
    }
    for (vPane *p : panes_) {
        int v = 0;
        if (p->paneType() == P_Menu && p->getValue(id, v))
            return v;
    }
    return 0;
}

int vWindow::GetTextIn(ItemVal id, char *buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    std::string text;
    for (vPane *p : panes_)
        if (p->getText(id, text))
            break;
    // One byte is kept for the terminator: "status" with size 5 copies 4 bytes, leaves "stat" and
    // returns 4. When no pane knows the id, the buffer holds an empty string.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buf, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

QWidget *vWindow::qwidget() const
{
    return mw_;
}

vCmdWindow::vCmdWindow(const char *name, int width, int height) : vWindow(name, width, height) {}

vCmdWindow::~vCmdWindow() = default;
