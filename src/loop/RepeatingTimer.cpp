/*
 * Each Start stops the old timer and picks the loop anew, so one object may use Qt's timer first
 * and the own loop's later.
 */
#include "RepeatingTimer.h"

#include <QTimerEvent>

RepeatingTimer::~RepeatingTimer() {
    Stop();
}

void RepeatingTimer::Start(int intervalMs) {
    Stop();
    if (PollEventDispatcher* own = PollEventDispatcher::Running()) {
        own_ = own;
        ownId_ = own->StartCallTimer(intervalMs, call_, context_);
        return;
    }
    qtTimer_.start(intervalMs, Qt::PreciseTimer, this);
}

void RepeatingTimer::Stop() {
    // A loop that has gone took its timers along.
    if (ownId_ != 0 && own_ == PollEventDispatcher::Running())
        own_->unregisterTimer(ownId_);
    own_ = nullptr;
    // Zero means no timer on the own loop, whose call ids start at -1.
    ownId_ = 0;
    qtTimer_.stop();
}

void RepeatingTimer::timerEvent(QTimerEvent* e) {
    if (e->timerId() != qtTimer_.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    call_(context_);
}
