// Text conversion, deferred deletion, clock texts, beep, the steady clock,
// the double-click interval and traces.
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <QApplication>
#include <QStyleHints>
#include <QTimer>

#include "internal.h"
#include "vkit/vapp.h"
#include "vkit/vutil.h"

unsigned int DebugState = 0;

namespace vkit {

namespace {

// A lead byte must be followed by its full count of continuation bytes. A text cut off inside a
// character fails on its terminating zero, so the scan stays within the string.
bool validUtf8(const char *s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    while (*p) {
        int extra;
        if (*p < 0x80)
            extra = 0;
        else if ((*p & 0xE0) == 0xC0 && *p >= 0xC2)
            extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            extra = 2;
        else if ((*p & 0xF8) == 0xF0 && *p <= 0xF4)
            extra = 3;
        else
            return false;
        ++p;
        for (int k = 0; k < extra; ++k, ++p)
            if ((*p & 0xC0) != 0x80)
                return false;
    }
    return true;
}

std::vector<QPointer<QObject>> &graveyard()
{
    static std::vector<QPointer<QObject>> g;
    return g;
}

// Plain pointers, which do not turn null like the QPointer entries above: a window deleted
// elsewhere must be taken out with forgetWindow, or it would be deleted twice.
std::vector<vWindow *> &windowGraveyard()
{
    static std::vector<vWindow *> g;
    return g;
}

// Number of DispatchScope objects alive; above zero a command handler may be on the stack and
// retired objects have to wait.
int g_depth = 0;
bool g_flushPosted = false;

void postFlush()
{
    if (g_flushPosted || !QCoreApplication::instance())
        return;
    g_flushPosted = true;
    // While a command still runs (a modal dialog inside it), look again a
    // little later instead of spinning.
    QTimer::singleShot(g_depth == 0 ? 0 : 50, [] {
        // Cleared first, so that the retry below, or an object retired during the flush, can post
        // a new timer.
        g_flushPosted = false;
        if (g_depth == 0)
            detail::flushRetired();
        else
            postFlush();
    });
}

} // namespace

// Text that is not valid UTF-8 is read whole as Latin-1: a final byte E9 lacks its continuation
// bytes and becomes an e with acute accent. Null gives a null QString.
QString toQ(const char *s)
{
    if (!s)
        return QString();
    return validUtf8(s) ? QString::fromUtf8(s) : QString::fromLatin1(s);
}

std::string fromQ(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

namespace detail {

Hooks *g_hooks = nullptr;

// Silences the object and its whole subtree at once, then deletes it: immediately when no command
// runs, otherwise later. The caller must not use the pointer afterwards.
void retire(QObject *obj)
{
    if (!obj)
        return;
    if (auto *w = qobject_cast<QWidget *>(obj))
        w->hide();
    obj->disconnect();
    obj->blockSignals(true);
    for (QObject *child : obj->findChildren<QObject *>()) {
        child->disconnect();
        child->blockSignals(true);
    }
    graveyard().push_back(obj);
    if (g_depth == 0)
        flushRetired();
    else
        postFlush();
}

void retireWindow(vWindow *win)
{
    if (!win)
        return;
    windowGraveyard().push_back(win);
    if (g_depth == 0)
        flushRetired();
    else
        postFlush();
}

void forgetWindow(vWindow *win)
{
    std::vector<vWindow *> &g = windowGraveyard();
    g.erase(std::remove(g.begin(), g.end(), win), g.end());
}

// The scope below raises the depth to 1, so widgets that the window destructors retire are queued
// for the event loop rather than deleted here.
void flushRetiredWindows()
{
    if (g_depth != 0)
        return;
    // Their widgets may still be inside their own event handlers.
    DispatchScope scope;
    while (!windowGraveyard().empty()) {
        vWindow *win = windowGraveyard().front();
        // Taken out before the delete, so that a nested flush cannot meet the dying window again.
        windowGraveyard().erase(windowGraveyard().begin());
        delete win;
    }
}

void flushRetired()
{
    // Deleting one object may delete others in the list (its children);
    // a window's destructor retires its widgets.
    while (!windowGraveyard().empty() || !graveyard().empty()) {
        while (!windowGraveyard().empty()) {
            // In the order they were closed.
            vWindow *win = windowGraveyard().front();
            windowGraveyard().erase(windowGraveyard().begin());
            delete win;
        }
        std::vector<QPointer<QObject>> batch;
        // Deleting may retire more objects and grow the list, so the loop runs over a private
        // batch and the outer loop picks up newcomers.
        batch.swap(graveyard());
        for (QPointer<QObject> &p : batch)
            delete p.data();
    }
}

DispatchScope::DispatchScope() { ++g_depth; }

DispatchScope::~DispatchScope()
{
    // The signal emission that started the command may still be on the
    // stack: delete from the event loop, not here.
    if (--g_depth == 0 && (!graveyard().empty() || !windowGraveyard().empty()))
        postFlush();
}

int dispatchDepth() { return g_depth; }

} // namespace detail
} // namespace vkit

namespace {

std::tm localNow()
{
    int y, mo, d, h, mi, s;
    std::tm t{};
    if (vkit::detail::g_hooks && vkit::detail::g_hooks->frozenClock(y, mo, d, h, mi, s)) {
        // The tm fields count years from 1900 and months from 0: March 2024 is stored as 124 and
        // 2.
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return t;
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &t);
    return t;
}

} // namespace

// buf must hold 12 bytes: eleven characters such as "01:05:09 PM" and the zero. Hours 0 and 12
// both show as 12, told apart by AM and PM.
void vGetLocalTime(char *buf)
{
    if (!buf)
        return;
    const std::tm t = localNow();
    int h = t.tm_hour % 12;
    if (h == 0)
        h = 12;
    char text[64];
    snprintf(text, sizeof text, "%02d:%02d:%02d %s", h, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    std::memcpy(buf, text, 12);
    buf[11] = '\0';
}

void vGetLocalDate(char *buf)
{
    if (!buf)
        return;
    static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm t = localNow();
    // Keeps the index inside the table even if the hook supplies an odd month: 13 arrives as 12
    // and gives Dec.
    const int m = std::min(11, std::max(0, t.tm_mon));
    char text[64];
    snprintf(text, sizeof text, "%02d %s %04d", t.tm_mday, months[m], t.tm_year + 1900);
    std::memcpy(buf, text, 12);
    buf[11] = '\0';
}

void vBeep()
{
    if (vkit::detail::g_hooks) {
        vkit::detail::g_hooks->beep();
        return;
    }
    if (QApplication::instance())
        QApplication::beep();
}

long long vSteadyMilliseconds()
{
    if (vkit::detail::g_hooks)
        return vkit::detail::g_hooks->steadyClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int vDoubleClickInterval()
{
    // Qt's own default where no application (and so no platform) is there.
    if (!QGuiApplication::instance())
        return 400;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Prints only if every bit of mask is set in DebugState: with 5, mask 4 prints and mask 6 does
// not. A zero mask always prints.
void vTrace(unsigned int mask, const char *fmt, ...)
{
    if ((DebugState & mask) != mask)
        return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fflush(stderr);
}
