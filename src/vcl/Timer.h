#pragma once
// A timer: switching it off stops it; switching it on starts the period afresh.
// Its handler runs under the application's error reporter.

#include <QBasicTimer>
#include <QObject>

#include <functional>

class TTimer : public QObject {
public:
    TTimer(QObject* parent, int intervalMs, bool enabled);

    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }

    std::function<void()> OnTimer;

protected:
    // The timer's own event, without a signal in between: the saver wakes for it every 200 ms.
    void timerEvent(QTimerEvent* e) override;

private:
    QBasicTimer timer_;
    int intervalMs_;
};
