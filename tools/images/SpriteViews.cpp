/*
 * Finds a view's step by scanning the turn cycle from 0, so Sides gives 4, not 8.
 */
#include "SpriteViews.h"

#include <stdexcept>

namespace images {

int turnStepOf(SpriteView view) {
    for (int step = 0; step < kTurnSteps; ++step) {
        if (kTurnCycle[static_cast<std::size_t>(step)] == view) {
            return step;
        }
    }
    throw std::logic_error("sprite view missing from the turn cycle");
}

} // namespace images
