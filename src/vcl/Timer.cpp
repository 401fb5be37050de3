#include "Timer.h"

#include "Application.h"

TTimer::TTimer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), intervalMs_(intervalMs) {
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled())
        return;
    if (inHandler_) {
        enabledInHandler_ = enabled;
        return;
    }
    if (enabled)
        timer_.Start(intervalMs_);
    else
        timer_.Stop();
}

void TTimer::Fire(void* timer) {
    static_cast<TTimer*>(timer)->Tick();
}

void TTimer::Tick() {
    // Qt runs no second event of this timer while one is handled, not even in a loop the handler
    // runs (a message box's).
    inHandler_ = true;
    enabledInHandler_ = true;
    if (OnTimer)
        Application->Guard(OnTimer);
    inHandler_ = false;
    if (!enabledInHandler_)
        timer_.Stop();
}
