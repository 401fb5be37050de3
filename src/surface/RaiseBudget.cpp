/*
 * Meters raises with a single time up to which those already made are paid for.
 */
#include "RaiseBudget.h"

#include <algorithm>

RaiseBudget::RaiseBudget(int burst, int64_t intervalMs)
    : slack_(static_cast<int64_t>(std::max(burst, 1) - 1) * intervalMs), intervalMs_(intervalMs) {}

int64_t RaiseBudget::WaitForRaise(int64_t nowMs) {
    const int64_t paidUntil = std::max(spentUntil_, nowMs);
    const int64_t ahead = paidUntil - nowMs;
    // With burst 3 and interval 250 the slack is 500, so a fourth raise at once waits 250.
    if (ahead > slack_)
        return ahead - slack_;
    spentUntil_ = paidUntil + intervalMs_;
    return 0;
}
