#pragma once
// How large the sprite is drawn in an area too small for it, such as a saver host's preview
// pane: at full size when it fits with room to move, else at half the area in its tighter
// direction, so that the box is never cut off and can still drift.

// 1 when the sprite fits; otherwise below 1.
double SpriteScaleFor(int areaWidth, int areaHeight, int spriteWidth, int spriteHeight);
