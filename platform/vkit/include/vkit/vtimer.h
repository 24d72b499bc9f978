// Periodic timer with a virtual tick.
#pragma once

class QTimer;

class vTimer {
public:
    vTimer();
    virtual ~vTimer();
    vTimer(const vTimer &) = delete;
    vTimer &operator=(const vTimer &) = delete;

    // Starts (or restarts) the periodic timer; returns 1.
    int TimerSet(long milliseconds);
    void TimerStop();
    virtual void TimerTick();

    bool TimerRunning() const { return running_; }
    long TimerInterval() const { return interval_; }

private:
    QTimer *timer_ = nullptr;
    bool running_ = false;
    long interval_ = 0;
};
