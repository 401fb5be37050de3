#include "RotationCycle.h"

TCycleStep CycleStepFor(uint16_t frameStep) {
    if (frameStep < kFirstFrameStep || frameStep > kFrameStepCount)
        return {true, TSpriteFrame::Front, TSpriteFrame::Front, kFirstFrameStep};
    // Step k shows the turn's picture k - 1 and hides the one before it, the last for step 1.
    const size_t at = frameStep - kFirstFrameStep;
    const TSpriteFrame shown = kTurn[at];
    const TSpriteFrame hidden = kTurn[(at + kTurn.size() - 1) % kTurn.size()];
    const uint16_t next = frameStep == kFrameStepCount ? kFirstFrameStep : frameStep + 1;
    return {false, hidden, shown, next};
}
