/*
 * Looks up a view's file name and drawing angle in the turn tables.
 */
#include "SpriteViews.h"

#include <stdexcept>

namespace images {

std::string spriteViewFile(SpriteView view) {
    return std::string(kSpriteFramePictures[static_cast<std::size_t>(view)]) + ".bmp";
}

// A view may recur in kTurn; the lowest step wins.
int turnStepOf(SpriteView view) {
    for (int step = 0; step < kTurnSteps; ++step) {
        if (kTurn[static_cast<std::size_t>(step)] == view) {
            return step;
        }
    }
    throw std::logic_error("sprite view missing from the turn cycle");
}

} // namespace images
