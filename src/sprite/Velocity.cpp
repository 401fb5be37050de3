/*
 * Draws a nonzero velocity from a speed and gives the limits of such draws. All three functions
 * derive from the same adjusted speed and must change together, since the fitting in Bounds relies
 * on the limits.
 */
#include "Velocity.h"

#include "RangeCheck.h"

namespace {

int16_t UsableSpeed(int16_t speed) {
    if (speed < 0)
        throw ERangeError(); // Random takes an unsigned count
    return speed < kMinUsableSpeed ? kMinUsableSpeed : speed;
}

} // namespace

int16_t DrawVelocity(int16_t speed, const RandomSource& random) {
    const int16_t s = UsableSpeed(speed);
    const int32_t d = s / 3;
    int32_t v = static_cast<int32_t>(random(RangeChecked<uint16_t>(s))) - d;
    // With s = 30, random values 0 .. 29 become -10 .. 19, and this step turns them into -11 .. -1
    // and 1 .. 19.
    if (v <= 0)
        v -= 1;
    return RangeChecked<int16_t>(v);
}

int32_t MinVelocity(int16_t speed) {
    return -(UsableSpeed(speed) / 3 + 1);
}

int32_t MaxVelocity(int16_t speed) {
    const int16_t s = UsableSpeed(speed);
    return s - 1 - s / 3;
}
