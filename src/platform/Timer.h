#pragma once
// A timer: switching it off stops it; switching it on starts the period afresh.
// Its handler runs under the application's error reporter.

#include <QObject>
#include <QTimer>

#include <functional>

class TTimer : public QObject {
public:
    TTimer(QObject* parent, int intervalMs, bool enabled);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return timer_.interval(); }

    std::function<void()> OnTimer;

private:
    QTimer timer_;
    bool enabled_ = false;
};
