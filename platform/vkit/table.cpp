// Controls of one command table: building, layout, values and commands.
#include <algorithm>
#include <climits>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "internal.h"
#include "vkit/vicon.h"

namespace vkit {

namespace {

// Pixels between neighbours, inside a frame's border, and around the root.
constexpr int kGap = 6;
constexpr int kBarGap = 4;
constexpr int kFramePad = 7;
constexpr int kDialogMargin = 8;
constexpr int kBarMargin = 3;

class ListWidget : public QListWidget {
public:
    explicit ListWidget(QWidget *parent) : QListWidget(parent) {}
    std::function<void(int)> onUserRow;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const int before = currentRow();
        QListWidget::keyPressEvent(e);
        const int after = currentRow();
        if (after != before && after >= 0 && onUserRow)
            onUserRow(after);
    }
};

bool isToggle(CmdType t)
{
    return t == C_ToggleButton || t == C_ToggleIconButton || t == C_CheckBox || t == C_RadioButton;
}

bool isButtonType(CmdType t)
{
    return t == C_Button || t == C_IconButton || isToggle(t);
}


bool supported(CmdType t)
{
    switch (t) {
    case C_Blank: case C_BoxedLabel: case C_Button: case C_CheckBox: case C_ComboBox:
    case C_Frame: case C_Icon: case C_IconButton: case C_Label: case C_List:
    case C_RadioButton: case C_TextIn: case C_ToggleButton: case C_ToggleIconButton:
        return true;
    default:
        return false;
    }
}

// A column heading: words separated by runs of blanks, which only line up
// with the list below in the fixed-pitch font of lists.
bool looksLikeHeading(const char *s)
{
    if (!s)
        return false;
    const std::string t(s);
    const size_t firstWord = t.find_first_not_of(' ');
    if (firstWord == std::string::npos)
        return false;
    const size_t run = t.find("  ", firstWord);
    return run != std::string::npos && t.find_first_not_of(' ', run) != std::string::npos;
}

QFont fixedFont()
{
    static QFont font = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (!QFontInfo(f).fixedPitch()) {
            // Platforms without a font theme (offscreen) answer with a
            // proportional font; ask fontconfig by family instead.
            for (const char *family : {"DejaVu Sans Mono", "Monospace", "Courier"}) {
                QFont g(QString::fromLatin1(family));
                g.setStyleHint(QFont::TypeWriter);
                g.setFixedPitch(true);
                if (QFontInfo(g).fixedPitch()) {
                    f = g;
                    break;
                }
            }
        }
        return f;
    }();
    return font;
}

int maxLineAdvance(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

int charWidth(const QFontMetrics &fm)
{
    return std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
}

constexpr int kWindowFrame = 24;

// The widest a window's contents may be on the screen w is on: the
// screen's available width less a window frame.
int screenRoom(const QWidget *w)
{
    const QScreen *screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() - kWindowFrame : INT_MAX;
}

// The widest line of a wrapped message: 100 characters, less where the
// screen is narrower (room for the dialog's margins).
constexpr int kMessageChars = 100;

int messageWidth(const QWidget *w, const QFontMetrics &fm)
{
    const int width = std::min(kMessageChars * charWidth(fm), screenRoom(w) - 2 * kDialogMargin - 2);
    return std::max(width, 10 * charWidth(fm));
}

// The most characters from the start of text that fit in width pixels, at
// least one, never splitting a surrogate pair.
int fittingPrefix(const QString &text, const QFontMetrics &fm, int width)
{
    int lo = 1, hi = text.size() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 1 && text.at(lo - 1).isHighSurrogate())
        --lo;
    return lo;
}

// The text with every line wider than width pixels broken into lines that
// fit: at the last blank that lets the part before it fit (the blanks there
// give way to the break), or inside a word that is wider than a line.
// Lines that fit stay as they are.
QString breakLines(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList out;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        bool broken = false;
        while (fm.horizontalAdvance(rest) > width && rest.size() > 1) {
            const int fit = fittingPrefix(rest, fm, width);
            // A blank right after the part that fits is a break too.
            const int blank = rest.lastIndexOf(QLatin1Char(' '), fit);
            int end = blank;
            while (end > 0 && rest.at(end - 1) == QLatin1Char(' '))
                --end;
            int next;
            if (blank > 0 && end > 0) {
                next = blank;
                while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
                    ++next;
            } else {
                end = next = fit;
            }
            out << rest.left(end);
            rest = rest.mid(next);
            broken = true;
        }
        if (!broken || !rest.isEmpty())
            out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

// The text with every line wider than width pixels broken into lines that
// fit, every character kept: after the last blank or "/" that lets the part
// before the break fit, or inside a run without either that is wider than a
// line.  For labels that show a name or a path whole.
QString breakKeeping(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList out;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        while (fm.horizontalAdvance(rest) > width && rest.size() > 1) {
            const int fit = fittingPrefix(rest, fm, width);
            int end = fit;
            while (end > 0 && rest.at(end - 1) != QLatin1Char(' ') && rest.at(end - 1) != QLatin1Char('/'))
                --end;
            if (end == 0)
                end = fit;
            out << rest.left(end);
            rest = rest.mid(end);
        }
        out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

ControlTable::ControlTable(Mode mode, Sink sink) : mode_(mode), sink_(std::move(sink)) {}

ControlTable::~ControlTable()
{
    if (root_)
        detail::retire(root_);
}

QWidget *ControlTable::build(CommandObject *table, QWidget *parent)
{
    table_ = table;
    root_ = new QWidget(parent);
    controls_.clear();
    if (!table)
        return root_;

    // Records first, so that references can point forward.
    for (int i = 0; table[i].cmdType != C_EndOfList; ++i) {
        const CommandObject &e = table[i];
        if (!supported(e.cmdType)) {
            fprintf(stderr, "vkit: unsupported control type %d (id %d)\n", static_cast<int>(e.cmdType), e.cmdId);
            continue;
        }
        Control c;
        c.entry = i;
        c.type = e.cmdType;
        c.id = e.cmdId;
        c.retVal = e.retVal;
        c.attrs = e.attrs;
        c.cFrame = e.cFrame;
        c.size = e.size;
        c.hiddenSelf = (e.attrs & CA_Hidden) != 0;
        controls_.push_back(c);
    }
    const int n = static_cast<int>(controls_.size());
    auto resolve = [&](int self, ItemVal id) {
        if (id == 0)
            return -1;
        for (int j = self - 1; j >= 0; --j)
            if (controls_[j].id == id)
                return j;
        for (int j = self + 1; j < n; ++j)
            if (controls_[j].id == id)
                return j;
        return -1;
    };
    for (int i = 0; i < n; ++i) {
        Control &c = controls_[i];
        const CommandObject &e = table[c.entry];
        if (e.cFrame != 0) {
            for (int j = i - 1; j >= 0; --j)
                if (controls_[j].type == C_Frame && controls_[j].id == e.cFrame) {
                    c.container = j;
                    break;
                }
        }
        c.rightOf = resolve(i, e.cRightOf);
        c.below = resolve(i, e.cBelow);
    }
    for (int i = 0; i < n; ++i) {
        Control &c = controls_[i];
        QWidget *parentWidget = c.container >= 0 ? controls_[c.container].widget.data() : root_.data();
        buildOne(i, table[c.entry], parentWidget);
    }
    applyVisibility();
    layout();
    return root_;
}

void ControlTable::buildOne(int i, const CommandObject &e, QWidget *parent)
{
    Control &c = controls_[i];
    QWidget *w = nullptr;
    const QString title = toQ(e.title);
    const vIcon *icon = (c.type == C_Icon || c.type == C_IconButton || c.type == C_ToggleIconButton)
                            ? static_cast<const vIcon *>(e.itemList)
                            : nullptr;
    switch (c.type) {
    case C_Frame: {
        auto *f = new QFrame(parent);
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        f->setLineWidth(1);
        w = f;
        break;
    }
    case C_Label:
    case C_Blank:
    case C_BoxedLabel: {
        auto *l = new QLabel(title, parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        c.text = title;
        if (c.type == C_BoxedLabel) {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setLineWidth(1);
            l->setMargin(2);
        }
        if (c.type == C_Label && looksLikeHeading(e.title)) {
            c.fixedFont = true;
            l->setFont(fixedFont());
        }
        w = l;
        break;
    }
    case C_Icon: {
        auto *l = new QLabel(parent);
        if (icon)
            l->setPixmap(QPixmap::fromImage(icon->image()));
        w = l;
        break;
    }
    case C_Button:
    case C_IconButton:
    case C_ToggleButton:
    case C_ToggleIconButton: {
        auto *b = new QPushButton(parent);
        if (icon) {
            const QPixmap pm = QPixmap::fromImage(icon->image());
            b->setIcon(QIcon(pm));
            b->setIconSize(pm.size());
        } else {
            b->setText(title);
        }
        b->setAutoDefault(false);
        if (c.attrs & CA_DefaultButton) {
            b->setAutoDefault(true);
            b->setDefault(true);
        }
        if (c.type == C_ToggleButton || c.type == C_ToggleIconButton) {
            b->setCheckable(true);
            b->setChecked(c.retVal != 0);
            QObject::connect(b, &QAbstractButton::clicked, b, [this, i](bool checked) {
                const Control &cc = controls_[i];
                send(cc.id, checked ? 1 : 0, cc.type);
            });
        } else {
            QObject::connect(b, &QAbstractButton::clicked, b, [this, i]() {
                const Control &cc = controls_[i];
                send(cc.id, cc.retVal, cc.type);
            });
        }
        w = b;
        break;
    }
    case C_CheckBox: {
        auto *b = new QCheckBox(title, parent);
        b->setChecked(c.retVal != 0);
        QObject::connect(b, &QAbstractButton::clicked, b, [this, i](bool checked) {
            send(controls_[i].id, checked ? 1 : 0, C_CheckBox);
        });
        w = b;
        break;
    }
    case C_RadioButton: {
        auto *b = new QRadioButton(title, parent);
        b->setAutoExclusive(false);
        b->setChecked(c.retVal != 0);
        QObject::connect(b, &QAbstractButton::clicked, b, [this, i]() { onRadioClicked(i); });
        w = b;
        break;
    }
    case C_TextIn: {
        auto *t = new QLineEdit(title, parent);
        w = t;
        break;
    }
    case C_List: {
        auto *l = new ListWidget(parent);
        l->setFont(fixedFont());
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        // Rows measured each: the rows are as wide as the widest, and a
        // list narrower than that scrolls sideways over all of it.
        l->setUniformItemSizes(false);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        c.fixedFont = true;
        l->onUserRow = [this, i](int row) { send(controls_[i].id, row, C_List); };
        QObject::connect(l, &QListWidget::clicked, l, [this, i](const QModelIndex &idx) {
            if (idx.isValid())
                send(controls_[i].id, idx.row(), C_List);
        });
        // The second press of a double-click comes as doubleClicked, not as
        // a second clicked: it counts as the second click on that entry.
        QObject::connect(l, &QListWidget::doubleClicked, l, [this, i](const QModelIndex &idx) {
            if (idx.isValid())
                send(controls_[i].id, idx.row(), C_List);
        });
        w = l;
        break;
    }
    case C_ComboBox: {
        auto *cb = new QComboBox(parent);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), cb,
                         [this, i](int index) { send(controls_[i].id, index, C_ComboBox); });
        w = cb;
        break;
    }
    default:
        break;
    }
    c.widget = w;
    if (!w)
        return;
    if (e.tip && *e.tip)
        w->setToolTip(toQ(e.tip));
    if (e.Sensitive == 0)
        w->setEnabled(false);
    if (c.type == C_List || c.type == C_ComboBox) {
        readItems(c, e.itemList);
        if (c.type == C_ComboBox) {
            auto *cb = static_cast<QComboBox *>(w);
            if (c.retVal >= 0 && c.retVal < cb->count())
                cb->setCurrentIndex(c.retVal);
        }
    }
}

void ControlTable::readItems(Control &c, const void *items)
{
    QStringList texts;
    if (items) {
        for (char *const *p = static_cast<char *const *>(items); *p; ++p)
            texts << toQ(*p);
    }
    if (c.type == C_List) {
        auto *l = static_cast<QListWidget *>(c.widget.data());
        l->clear();
        l->addItems(texts);
    } else if (c.type == C_ComboBox) {
        auto *cb = static_cast<QComboBox *>(c.widget.data());
        cb->clear();
        cb->addItems(texts);
    }
}

// What a list adds to the width of its rows: its frame, its vertical
// scroll bar and a margin.
static int listChrome(QListWidget *l)
{
    return 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) + 12;
}

// The height of one row of the list, the same whether it holds rows or not
// (an empty list measures a row of a probe list with its font and style).
static int listRowHeight(QListWidget *l)
{
    if (l->count() > 0)
        return l->sizeHintForRow(0);
    QListWidget probe;
    probe.setStyle(l->style());
    probe.setFont(l->font());
    probe.addItem(QStringLiteral("X"));
    return probe.sizeHintForRow(0);
}

// What a label adds to the width and height of its text: its frame and a
// margin.
static QSize labelChrome(const Control &c)
{
    auto *l = static_cast<QLabel *>(c.widget.data());
    if (c.type == C_BoxedLabel) {
        const int edge = 2 * (l->frameWidth() + l->margin());
        return QSize(edge + 4, edge + 2);
    }
    return QSize(2, 2);
}

QSize ControlTable::labelSize(const Control &c, const QString &lines) const
{
    const QFontMetrics fm(c.widget->font());
    const int count = std::max(1, static_cast<int>(lines.count('\n')) + 1);
    const QSize chrome = labelChrome(c);
    const int width = std::max(maxLineAdvance(fm, lines), c.size * charWidth(fm)) + chrome.width();
    return QSize(std::max(width, 2), count * fm.lineSpacing() + chrome.height());
}

QString ControlTable::labelLines(const Control &c, int width) const
{
    return breakKeeping(c.text, QFontMetrics(c.widget->font()), width - labelChrome(c).width());
}

QSize ControlTable::naturalSize(Control &c) const
{
    QWidget *w = c.widget;
    if (!w)
        return QSize(0, 0);
    const QFontMetrics fm(w->font());
    const int cw = charWidth(fm);
    switch (c.type) {
    case C_Label:
    case C_Blank:
    case C_BoxedLabel:
        return labelSize(c, c.text);
    case C_Icon: {
        auto *l = static_cast<QLabel *>(w);
        const QPixmap pm = l->pixmap(Qt::ReturnByValue);
        if (!pm.isNull())
            return pm.size();
        return QSize(16, 16);
    }
    case C_TextIn: {
        const int chars = c.size > 0 ? c.size : 24;
        return QSize(chars * cw + 14, w->sizeHint().height());
    }
    case C_List: {
        auto *l = static_cast<QListWidget *>(w);
        const int rows = c.size > 0 ? c.size : 8;
        int widest = 10 * cw;
        for (int r = 0; r < l->count(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(l->item(r)->text()));
        const int rowHeight = std::max(listRowHeight(l), fm.height());
        const int frame = 2 * l->frameWidth();
        return QSize(widest + listChrome(l), rows * rowHeight + frame + 2);
    }
    case C_RadioButton:
    case C_CheckBox: {
        // Trailing blanks of the title count, as in the tables' column layout.
        auto *b = static_cast<QAbstractButton *>(w);
        QSize s = b->sizeHint();
        const int indicator = w->style()->pixelMetric(c.type == C_CheckBox ? QStyle::PM_IndicatorWidth
                                                                          : QStyle::PM_ExclusiveIndicatorWidth,
                                                    nullptr, w);
        s.setWidth(std::max(s.width(), indicator + 8 + fm.horizontalAdvance(b->text())));
        return s;
    }
    case C_IconButton:
    case C_ToggleIconButton: {
        // Icon buttons hug their picture, as the tables' rows expect: a
        // button is no taller than the icon beside it plus the gap.
        auto *b = static_cast<QAbstractButton *>(w);
        if (!b->icon().isNull())
            return b->iconSize() + QSize(6, 6);
        return w->sizeHint();
    }
    case C_ComboBox: {
        // The style's size hint can leave the field the current row is drawn
        // in narrower than the widest row (plastique does): widen by what
        // is missing.
        auto *cb = static_cast<QComboBox *>(w);
        QSize s = cb->sizeHint();
        int widest = 0;
        for (int r = 0; r < cb->count(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(cb->itemText(r)));
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.rect = QRect(QPoint(0, 0), s);
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        if (field.width() < widest)
            s.rwidth() += widest - field.width();
        return s;
    }
    default:
        return w->sizeHint();
    }
}

void ControlTable::layout()
{
    if (!root_ || inLayout_)
        return;
    inLayout_ = true;
    for (Control &c : controls_) {
        if (c.type == C_Frame)
            continue;
        const QSize size = naturalSize(c);
        // A list keeps the width its longest rows gave it: emptying it does
        // not narrow the dialog and move the buttons under the pointer.
        c.natural = c.type == C_List ? QSize(std::max(size.width(), c.natural.width()), size.height()) : size;
    }

    std::vector<QRect> r;
    const int room = mode_ == Mode::Dialog ? screenRoom(root_) : INT_MAX;
    QSize total = place(r, INT_MAX, room);
    if (mode_ == Mode::Dialog && total.width() > room) {
        // A dialog no wider than its screen: its lists give up width, the
        // widest first, down to ten characters each; rows wider than their
        // list scroll sideways.  The widest list width that fits:
        int lo = 0, hi = 0;
        for (const Control &c : controls_)
            if (c.type == C_List)
                hi = std::max(hi, c.natural.width());
        std::vector<QRect> trial;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (place(trial, mid, room).width() <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        total = place(r, lo, room);
    }

    const int n = static_cast<int>(controls_.size());
    for (int i = 0; i < n; ++i) {
        Control &c = controls_[i];
        c.rect = r[i];
        if (c.widget && isLabelType(c.type))
            static_cast<QLabel *>(c.widget.data())
                ->setText(r[i].width() < c.natural.width() ? labelLines(c, r[i].width()) : c.text);
        if (c.widget) {
            const QPoint base = c.container >= 0 ? r[c.container].topLeft() : QPoint(0, 0);
            c.widget->setGeometry(QRect(r[i].topLeft() - base, r[i].size()));
        }
    }
    root_->setFixedSize(total);
    inLayout_ = false;
    if (onResized)
        onResized(total);
}

QSize ControlTable::place(std::vector<QRect> &r, int listWidth, int room) const
{
    const int n = static_cast<int>(controls_.size());
    const bool bar = mode_ == Mode::Bar;
    const int gap = bar ? kBarGap : kGap;
    const int margin = bar ? kBarMargin : kDialogMargin;
    r.assign(n, QRect());
    auto frameFit = [&](int f, const std::vector<bool> &placed) {
        int right = r[f].x() + 2 * kFramePad;
        int bottom = r[f].y() + 2 * kFramePad;
        for (int j = 0; j < n; ++j) {
            if (controls_[j].container != f || !placed[j])
                continue;
            right = std::max(right, r[j].x() + r[j].width() + kFramePad);
            bottom = std::max(bottom, r[j].y() + r[j].height() + kFramePad);
        }
        r[f].setSize(QSize(right - r[f].x(), bottom - r[f].y()));
    };
    for (int pass = 0; pass < 8; ++pass) {
        const std::vector<QRect> prev = r;
        std::vector<bool> placed(n, false);
        int lastRootInBar = -1;
        for (int i = 0; i < n; ++i) {
            const Control &c = controls_[i];
            const QPoint origin = c.container >= 0 ? r[c.container].topLeft() + QPoint(kFramePad, kFramePad)
                                                   : QPoint(margin, margin);
            const int ro = c.rightOf >= 0 && !r[c.rightOf].isNull() ? c.rightOf : -1;
            const int be = c.below >= 0 && !r[c.below].isNull() ? c.below : -1;
            int x, y;
            if (ro >= 0 && be >= 0) {
                x = r[ro].x() + r[ro].width() + gap;
                y = r[be].y() + r[be].height() + gap;
            } else if (ro >= 0) {
                x = r[ro].x() + r[ro].width() + gap;
                y = r[ro].y();
            } else if (be >= 0) {
                x = origin.x();
                y = r[be].y() + r[be].height() + gap;
            } else if (bar && c.container < 0) {
                x = lastRootInBar >= 0 ? r[lastRootInBar].x() + r[lastRootInBar].width() + gap : origin.x();
                y = origin.y();
            } else {
                x = origin.x();
                y = origin.y();
                for (int j = 0; j < i; ++j)
                    if (placed[j] && controls_[j].container == c.container)
                        y = std::max(y, r[j].y() + r[j].height() + gap);
            }
            QSize size = c.natural;
            if (c.type == C_List && size.width() > listWidth) {
                auto *l = static_cast<QListWidget *>(c.widget.data());
                const int least = 10 * charWidth(QFontMetrics(l->font())) + listChrome(l);
                size.setWidth(std::max(listWidth, least));
            }
            if (c.type == C_Frame)
                size = prev[i].isNull() ? QSize(2 * kFramePad, 2 * kFramePad) : prev[i].size();
            // No label makes a dialog wider than its screen: one that would
            // reach further right shows its text in lines as wide as there
            // is room for.  One that starts so far right that not even ten
            // characters fit stays as it is: what lies left of it makes the
            // dialog too wide, and lines would not help.
            auto fitLabel = [&] {
                if (bar || !isLabelType(c.type) || !c.widget || room == INT_MAX)
                    return;
                size = c.natural;
                int right = room - margin;
                for (int f = c.container; f >= 0; f = controls_[f].container)
                    right -= kFramePad;
                const int least = 10 * charWidth(QFontMetrics(c.widget->font())) + labelChrome(c).width();
                if (x + c.natural.width() <= right || x + least > right)
                    return;
                const int width = right - x;
                size = QSize(width, labelSize(c, labelLines(c, width)).height());
            };
            fitLabel();
            // A control right of another moves further right past any control
            // of its container already placed where it would lie: a row above
            // whose texts came out wider than its neighbour's in this font.
            if (ro >= 0) {
                for (bool moved = true; moved;) {
                    moved = false;
                    const QRect want(QPoint(x, y), size);
                    for (int j = 0; j < i; ++j) {
                        if (!placed[j] || j == ro || controls_[j].container != c.container || r[j].isNull())
                            continue;
                        if (r[j].intersects(want)) {
                            x = r[j].x() + r[j].width() + gap;
                            moved = true;
                            break;
                        }
                    }
                }
                fitLabel();
            }
            r[i] = QRect(QPoint(x, y), size);
            placed[i] = true;
            if (c.container < 0)
                lastRootInBar = i;
            if (c.type == C_Frame)
                frameFit(i, placed);
            for (int f = c.container; f >= 0; f = controls_[f].container)
                frameFit(f, placed);
        }
        if (pass > 0 && r == prev)
            break;
    }

    int width = 2 * margin, height = 2 * margin;
    for (int i = 0; i < n; ++i) {
        if (controls_[i].container < 0) {
            width = std::max(width, r[i].x() + r[i].width() + margin);
            height = std::max(height, r[i].y() + r[i].height() + margin);
        }
    }
    return QSize(width, height);
}

bool ControlTable::effectivelyHidden(const Control &c) const
{
    if (c.hiddenSelf)
        return true;
    for (int f = c.container; f >= 0; f = controls_[f].container)
        if (controls_[f].hiddenSelf)
            return true;
    return false;
}

void ControlTable::applyVisibility()
{
    for (Control &c : controls_)
        if (c.widget)
            c.widget->setVisible(!effectivelyHidden(c));
}

Control *ControlTable::first(ItemVal id)
{
    for (Control &c : controls_)
        if (c.id == id && c.widget)
            return &c;
    return nullptr;
}

std::vector<int> ControlTable::radioGroup(const Control &c) const
{
    std::vector<int> group;
    for (int j = 0; j < static_cast<int>(controls_.size()); ++j)
        if (controls_[j].type == C_RadioButton && controls_[j].cFrame == c.cFrame && controls_[j].widget)
            group.push_back(j);
    return group;
}

void ControlTable::onRadioClicked(int i)
{
    auto *b = static_cast<QAbstractButton *>(controls_[i].widget.data());
    if (!b)
        return;
    if (!b->isChecked()) {
        // A click on the set button leaves it set and sends nothing.
        b->setChecked(true);
        return;
    }
    std::vector<ItemVal> cleared;
    for (int j : radioGroup(controls_[i])) {
        if (j == i)
            continue;
        auto *o = static_cast<QAbstractButton *>(controls_[j].widget.data());
        if (o->isChecked()) {
            o->setChecked(false);
            cleared.push_back(controls_[j].id);
        }
    }
    const ItemVal id = controls_[i].id;
    detail::DispatchScope scope;
    Sink sink = sink_;   // a handler may delete this table
    if (!sink)
        return;
    for (ItemVal old : cleared)
        sink(old, 0, C_RadioButton);
    sink(id, 1, C_RadioButton);
}

void ControlTable::send(ItemVal id, ItemVal val, CmdType type)
{
    detail::DispatchScope scope;
    Sink sink = sink_;   // the handler may delete this table
    if (sink)
        sink(id, val, type);
}

void ControlTable::userClick(Control &c)
{
    if (auto *b = qobject_cast<QAbstractButton *>(c.widget.data()))
        b->click();
}

void ControlTable::userSelectRow(Control &c, int row)
{
    auto *l = qobject_cast<QListWidget *>(c.widget.data());
    if (!l || row < 0 || row >= l->count())
        return;
    l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    send(c.id, row, C_List);
}

void ControlTable::userChooseIndex(Control &c, int index)
{
    auto *cb = qobject_cast<QComboBox *>(c.widget.data());
    if (!cb || index < 0 || index >= cb->count())
        return;
    cb->setCurrentIndex(index);
    send(c.id, index, C_ComboBox);
}

bool ControlTable::setValue(ItemVal id, ItemVal val, ItemSetType type)
{
    bool found = false, relayout = false;
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
        Control &c = controls_[i];
        if (c.id != id || !c.widget)
            continue;
        found = true;
        QWidget *w = c.widget;
        switch (type) {
        case Sensitive:
            w->setEnabled(val != 0);
            break;
        case Hidden:
            c.hiddenSelf = val != 0;
            relayout = true;
            break;
        case Checked:
        case Value:
            if (isToggle(c.type)) {
                static_cast<QAbstractButton *>(w)->setChecked(val != 0);
                if (c.type == C_RadioButton && val != 0)
                    for (int j : radioGroup(c))
                        if (j != i)
                            static_cast<QAbstractButton *>(controls_[j].widget.data())->setChecked(false);
            } else if (c.type == C_List && type == Value) {
                auto *l = static_cast<QListWidget *>(w);
                if (val >= 0 && val < l->count()) {
                    l->setCurrentRow(val, QItemSelectionModel::ClearAndSelect);
                } else {
                    l->clearSelection();
                    l->setCurrentRow(-1);
                }
            } else if (c.type == C_ComboBox && type == Value) {
                auto *cb = static_cast<QComboBox *>(w);
                if (val >= 0 && val < cb->count())
                    cb->setCurrentIndex(val);
            }
            break;
        case ChangeList:
        case ChangeListPtr:
            if (c.type == C_List || c.type == C_ComboBox) {
                // Both kinds read the item pointer that the table entry holds
                // now; the texts are copied, never referenced later.
                readItems(c, table_ ? table_[c.entry].itemList : nullptr);
                if (c.type == C_List) {
                    auto *l = static_cast<QListWidget *>(w);
                    if (val >= 0 && val < l->count())
                        l->setCurrentRow(val, QItemSelectionModel::ClearAndSelect);
                    else
                        l->setCurrentRow(-1);
                } else {
                    auto *cb = static_cast<QComboBox *>(w);
                    if (val >= 0 && val < cb->count())
                        cb->setCurrentIndex(val);
                }
                relayout = true;
            }
            break;
        }
    }
    if (relayout) {
        applyVisibility();
        layout();
    }
    return found;
}

bool ControlTable::setString(ItemVal id, const char *str)
{
    bool found = false, relayout = false;
    const QString text = toQ(str);
    for (Control &c : controls_) {
        if (c.id != id || !c.widget)
            continue;
        found = true;
        if (isLabelType(c.type)) {
            c.text = text;
            static_cast<QLabel *>(c.widget.data())->setText(text);
            relayout = true;
        } else if (c.type == C_TextIn) {
            static_cast<QLineEdit *>(c.widget.data())->setText(text);
        } else if (isButtonType(c.type)) {
            auto *b = static_cast<QAbstractButton *>(c.widget.data());
            if (b->icon().isNull()) {
                b->setText(text);
                relayout = true;
            }
        }
    }
    if (relayout)
        layout();
    return found;
}

bool ControlTable::getValue(ItemVal id, int &val) const
{
    for (const Control &c : controls_) {
        if (c.id != id || !c.widget)
            continue;
        if (isToggle(c.type)) {
            val = static_cast<QAbstractButton *>(c.widget.data())->isChecked() ? 1 : 0;
            return true;
        }
        if (c.type == C_List) {
            auto *l = static_cast<QListWidget *>(c.widget.data());
            const QList<QListWidgetItem *> sel = l->selectedItems();
            val = sel.isEmpty() ? -1 : l->row(sel.first());
            return true;
        }
        if (c.type == C_ComboBox) {
            val = static_cast<QComboBox *>(c.widget.data())->currentIndex();
            return true;
        }
    }
    return false;
}

bool ControlTable::getText(ItemVal id, std::string &text) const
{
    for (const Control &c : controls_) {
        if (c.id == id && c.widget && c.type == C_TextIn) {
            text = fromQ(static_cast<QLineEdit *>(c.widget.data())->text());
            return true;
        }
    }
    return false;
}

void ControlTable::setMainMessage(const char *message)
{
    bool any = false;
    for (Control &c : controls_) {
        if ((c.attrs & CA_MainMsg) && isLabelType(c.type) && c.widget) {
            auto *l = static_cast<QLabel *>(c.widget.data());
            const QFontMetrics fm(l->font());
            const QString text = toQ(message);
            c.text = wrapMainMessage_ ? breakLines(text, fm, messageWidth(l, fm)) : text;
            l->setText(c.text);
            any = true;
        }
    }
    if (any)
        layout();
}

} // namespace vkit
