#pragma once
// An object whose timer events go to a function, so a test says what each tick does.

#include "LoopTestSupport.h"

#include <QEventLoop>
#include <QObject>
#include <QTimerEvent>

#include <functional>

class TimerProbe : public QObject {
public:
    std::function<void(int timerId)> onTimer;

protected:
    void timerEvent(QTimerEvent* e) override {
        if (onTimer)
            onTimer(e->timerId());
    }
};

namespace looptest {

// Runs the loop for `ticks` turns of a 10 ms timer of its own: what became ready meanwhile has
// been told. False when the guard had to end it.
inline bool RunTicks(int ticks) {
    TimerProbe ticker;
    ticker.startTimer(10, Qt::PreciseTimer);
    int seen = 0;
    QEventLoop loop;
    ticker.onTimer = [&](int) {
        if (++seen == ticks)
            loop.quit();
    };
    return RunLoop(loop) != kGuardExit;
}

} // namespace looptest
