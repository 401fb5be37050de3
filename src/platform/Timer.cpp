/*
 * Wraps a QTimer whose timeout runs OnTimer through Application->Guard; a timeout with no handler
 * set does nothing.
 */
#include "Timer.h"

#include "Application.h"

TTimer::TTimer(QObject* parent, int intervalMs, bool enabled) : QObject(parent) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            Application->Guard(OnTimer);
    });
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled) {
    // Without this return, enabling a running timer would restart its period.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}
