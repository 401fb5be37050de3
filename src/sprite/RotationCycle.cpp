/*
 * Looks up what one tick of the rotation hides and shows, and which step follows. No state is kept
 * here: the caller stores the returned step and passes it in next time.
 */
#include "RotationCycle.h"

#include <array>

namespace {

using F = TSpriteFrame;

// Each row hides what the row before it showed, and the first hides what the last showed; breaking
// that chain would leave an old picture visible.
struct Entry {
    F hide;
    F show;
};

// Index k is step k + 1; each step's next is the following one, and 16 wraps to 1.
constexpr std::array<Entry, kFrameStepCount> kCycle{{
    {F::Front5, F::Front},
    {F::Front, F::Front6},
    {F::Front6, F::Right},
    {F::Right, F::Front7},
    {F::Front7, F::Sides},
    {F::Sides, F::Pic34},
    {F::Pic34, F::Corner},
    {F::Corner, F::Pic14},
    {F::Pic14, F::Sides},
    {F::Sides, F::Pic34},
    {F::Pic34, F::Corner},
    {F::Corner, F::Pic14},
    {F::Pic14, F::Sides},
    {F::Sides, F::Front8},
    {F::Front8, F::Left},
    {F::Left, F::Front5},
}};

} // namespace

TCycleStep CycleStepFor(uint16_t frameStep) {
    // Step 0 or 17 shows nothing on this tick; step 1 then brings up Front.
    if (frameStep < kFirstFrameStep || frameStep > kFrameStepCount)
        return {true, F::Front, F::Front, kFirstFrameStep};
    const Entry& e = kCycle[frameStep - 1];
    const uint16_t next = frameStep == kFrameStepCount ? kFirstFrameStep : frameStep + 1;
    return {false, e.hide, e.show, next};
}
