#pragma once
// An object whose timer events go to a function, so a test says what each tick does.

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
