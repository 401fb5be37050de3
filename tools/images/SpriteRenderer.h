#pragma once

#include "BoxScene.h"
#include "IndexedImage.h"
#include "SpriteViews.h"

namespace images {

// One sprite view: the box of `scene` turned by `step` 22.5-degree steps, on black, in the
// shared sprite palette.
IndexedImage renderSpriteView(const BoxScene& scene, int step);

// The scene all sprite views are drawn in, fitted to a picture of the sprite's size.
BoxScene spriteScene();

} // namespace images
