#include "XIdleRule.h"

namespace {

// The server's clock and ours tick apart by this much at most between two looks.
constexpr uint32_t kClockSlackMs = 100;

} // namespace

XIdleNext NextXIdleLook(const XIdleLook& look, uint32_t idleMs) {
    if (look.idleMs < idleMs)
        return {false, false, idleMs - look.idleMs};
    // Input since the last look has begun a new idle period, already as long as wanted: the
    // idle time grew less than the time that passed.
    const bool input =
        uint64_t{look.idleMs} + kClockSlackMs < uint64_t{look.lastIdleMs} + look.sinceLastMs;
    if (look.told && !input)
        return {false, true, idleMs};
    return {true, true, idleMs};
}
