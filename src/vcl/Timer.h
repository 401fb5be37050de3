#pragma once
// A timer: switching it off stops it; switching it on starts the period afresh.
// Its handler runs under the application's error reporter. Switched off and on again within its
// own handler (as every tick does), it goes on running instead of being taken down and set up
// again: the next period then counts from this tick's start rather than from its end, a
// difference of the tick's own work.

#include "RepeatingTimer.h"

#include <QObject>

#include <functional>

class TTimer : public QObject {
public:
    TTimer(QObject* parent, int intervalMs, bool enabled);

    bool Enabled() const { return inHandler_ ? enabledInHandler_ : timer_.Active(); }
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }

    std::function<void()> OnTimer;

private:
    // Without an event or a signal in between where the loop allows: the saver wakes for it
    // every 200 ms.
    static void Fire(void* timer);
    void Tick();

    RepeatingTimer timer_{&TTimer::Fire, this};
    int intervalMs_;
    bool inHandler_ = false;
    bool enabledInHandler_ = false; // what the handler set, settled when it returns
};
