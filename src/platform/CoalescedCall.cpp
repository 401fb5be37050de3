/*
 * Merges repeated requests into one call from a zero-delay timer.
 */
#include "CoalescedCall.h"

#include <QTimer>

void CoalescedCall::Schedule() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that call_ can schedule another run.
        pending_ = false;
        call_();
    });
}
