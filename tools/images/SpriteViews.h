#pragma once
// The sprite's views as the generator draws them: the program's own pictures and turn
// (src/sprite/SpriteTurn.h, a header of constants).

#include "SpriteSize.h"
#include "SpriteTurn.h"

#include <string>

namespace images {

using SpriteView = TSpriteFrame;
using ::kTurnSteps;

// The file of a view's picture in assets/.
std::string spriteViewFile(SpriteView view);

// The first step of the turn that shows the view: the angle it is drawn at.
int turnStepOf(SpriteView view);

} // namespace images
