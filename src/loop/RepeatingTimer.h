#pragma once
// A repeating timer that calls a function: straight from the saver's own event loop where that
// one runs, from a Qt timer event otherwise. The loop sends no second call while one runs.

#include "PollEventDispatcher.h"

#include <QBasicTimer>
#include <QObject>

class RepeatingTimer : public QObject {
public:
    using Call = PollEventDispatcher::Call;

    RepeatingTimer(Call call, void* context) : call_(call), context_(context) {}
    ~RepeatingTimer() override;

    // Starts the period afresh.
    void Start(int intervalMs);
    void Stop();
    bool Active() const { return ownId_ != 0 || qtTimer_.isActive(); }

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    Call call_;
    void* context_;
    QBasicTimer qtTimer_;
    PollEventDispatcher* own_ = nullptr; // the loop that holds the timer `ownId_`
    int ownId_ = 0;
};
