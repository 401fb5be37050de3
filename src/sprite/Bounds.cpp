/*
 * Redraws a velocity until position + velocity lies in 0 .. limit, after comparing the range that
 * would land there with the range the speed allows. Without that comparison the redraw loop could
 * run forever.
 */
#include "Bounds.h"

#include "RangeCheck.h"
#include "Velocity.h"

#include <algorithm>

namespace {

bool Outside(int32_t position, int32_t velocity, int32_t limit) {
    const int32_t next = AddChecked(position, velocity);
    return next < 0 || next > limit;
}

// Whether [lo, hi] holds a value of [first, last].
bool Overlaps(int64_t lo, int64_t hi, int64_t first, int64_t last) {
    return std::max(lo, first) <= std::min(hi, last);
}

} // namespace

bool AxisCanFit(int32_t position, int32_t limit, int16_t speed) {
    if (limit < 0)
        return false;
    // The components that land inside are -position .. limit - position.
    const int64_t lo = -static_cast<int64_t>(position);
    const int64_t hi = static_cast<int64_t>(limit) - position;
    // Zero is left out because DrawVelocity never gives it: position 0 with limit 0 would need
    // exactly 0, so it does not fit.
    return Overlaps(lo, hi, MinVelocity(speed), -1) || Overlaps(lo, hi, 1, MaxVelocity(speed));
}

bool FitAxis(int32_t position, int32_t& velocity, int32_t limit, int16_t speed,
             const VelocityDraw& draw) {
    if (!Outside(position, velocity, limit))
        return false;
    if (!AxisCanFit(position, limit, speed)) {
        // At position 500 with limit 100, landing takes -500 .. -400; if MinVelocity is -11, the
        // sprite gets -11 and comes back over many steps.
        if (limit < 0 || (position >= 0 && position <= limit))
            velocity = 0;
        else
            velocity = position < 0 ? MaxVelocity(speed) : MinVelocity(speed);
        return true;
    }
    do {
        velocity = draw();
    } while (Outside(position, velocity, limit));
    return true;
}
