#pragma once
// A timer: switching it off stops it; switching it on starts the period afresh.
// Its handler runs under the application's error reporter. Switched off and on again within its
// own handler (as every tick does), it goes on running instead of being taken down and set up
// again: the next period then counts from this tick's start rather than from its end, a
// difference of the tick's own work.

#include <QBasicTimer>
#include <QObject>

#include <functional>

class TTimer : public QObject {
public:
    TTimer(QObject* parent, int intervalMs, bool enabled);

    bool Enabled() const { return inHandler_ ? enabledInHandler_ : timer_.isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }

    std::function<void()> OnTimer;

protected:
    // The timer's own event, without a signal in between: the saver wakes for it every 200 ms.
    void timerEvent(QTimerEvent* e) override;

private:
    QBasicTimer timer_;
    int intervalMs_;
    bool inHandler_ = false;
    bool enabledInHandler_ = false; // what the handler set, settled when it returns
};
