// Periodic timer.
#include <QTimer>

#include "internal.h"
#include "vkit/vtimer.h"

vTimer::vTimer() = default;

// Stopped first so no further timeout reaches this object, then retired instead of deleted, since
// the destructor may run from within TimerTick while the QTimer is still emitting.
vTimer::~vTimer()
{
    if (timer_) {
        timer_->stop();
        vkit::detail::retire(timer_);
        timer_ = nullptr;
    }
}

int vTimer::TimerSet(long milliseconds)
{
    interval_ = milliseconds;
    running_ = true;
    // Under the test driver time stands still: the test ticks by hand.
    if (vkit::detail::g_hooks && vkit::detail::g_hooks->timersFrozen()) {
        // A timer started before the hooks were installed would otherwise keep ticking.
        if (timer_)
            timer_->stop();
        return 1;
    }
    if (!timer_) {
        timer_ = new QTimer();
        // Connected once; later calls only restart the same QTimer with the new interval.
        QObject::connect(timer_, &QTimer::timeout, timer_, [this]() {
            vkit::detail::DispatchScope scope;
            TimerTick();
        });
    }
    timer_->start(static_cast<int>(milliseconds));
    return 1;
}

void vTimer::TimerStop()
{
    running_ = false;
    if (timer_)
        timer_->stop();
}

void vTimer::TimerTick() {}
