/*
 * Runs a precise QBasicTimer and passes its ticks to OnTimer through Application's Guard.
 */
#include "Timer.h"

#include "Application.h"

#include <QTimerEvent>

TTimer::TTimer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), intervalMs_(intervalMs) {
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled) {
    // Enabling a running timer ends here, so its current period is not restarted.
    if (enabled == Enabled())
        return;
    if (enabled)
        timer_.start(intervalMs_, Qt::PreciseTimer, this);
    else
        timer_.stop();
}

void TTimer::timerEvent(QTimerEvent* e) {
    if (e->timerId() != timer_.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    if (OnTimer)
        Application->Guard(OnTimer);
}
