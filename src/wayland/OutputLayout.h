#pragma once
// Where the saver's one area lies when a compositor has several outputs: the box around all of
// them, in the compositor's logical pixels. The sprite moves in that box; each output shows
// the part of it that lies on that output, so that a sprite across two outputs is seen whole.

#include <optional>
#include <vector>

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const LayoutRect&) const = default;
};

// The smallest rectangle holding every non-empty output; empty without one.
LayoutRect AreaOfOutputs(const std::vector<LayoutRect>& outputs);

struct SpritePart {
    LayoutRect onOutput;  // where on the output, relative to its top-left corner
    LayoutRect ofPicture; // which part of the picture, relative to its top-left corner
    bool operator==(const SpritePart&) const = default;
};

// The part of the sprite at `sprite` that lies on `output` (both in layout coordinates); none
// when they do not overlap.
std::optional<SpritePart> SpritePartOn(const LayoutRect& output, const LayoutRect& sprite);

// Where the window a compositor gave `width` x `height` for `output` lies in the layout. No
// window is told its place: one of the output's size covers the output; a larger one (a
// compositor that spreads a full-screen window over all its outputs) begins at the output's
// corner but no further right or down than lets it end with the area.
LayoutRect WindowOnOutput(const LayoutRect& output, const LayoutRect& area, int width, int height);
