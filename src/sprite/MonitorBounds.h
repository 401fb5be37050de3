#pragma once
// Keeping the whole sprite where a monitor shows it. Monitors of different sizes, or not in a
// row, leave parts of the box around them that no monitor shows: the sprite bounces off the
// edge of what the monitors show (the union of their rectangles) and goes from one monitor to
// another only where they touch along enough length for it.

#include "Bounds.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A monitor's rectangle, in the area's pixels.
struct TScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The area the sprite moves in (the window's outer size) and the monitors that show it; none
// means the whole area is shown.
struct TSpriteArea {
    int32_t height = 0;
    int32_t width = 0;
    std::span<const TScreenRect> monitors;
};

struct TSpritePlace {
    int32_t top = 0;
    int32_t left = 0;
    bool operator==(const TSpritePlace&) const = default;
};

struct TSpriteSize {
    int32_t height = 0;
    int32_t width = 0;
};

// The monitors that bound the sprite in an area of that size: none when together they show the
// whole area, whose edges then bound it alone (worked out once per change of monitors, so that
// the tick of the common layouts does no more than the area's rule).
std::vector<TScreenRect> BoundingMonitors(int32_t height, int32_t width,
                                          std::span<const TScreenRect> monitors);

// Whether the sprite at `place` lies wholly on the monitors.
bool OnMonitors(const TSpriteArea& area, TSpriteSize sprite, TSpritePlace place);

// The bounds check of one tick: first each axis against the area's edges as FitAxis does it;
// then, while the step to the next place would take part of the sprite off the monitors, new
// components for the axis that leaves them (both, at a corner between monitors). Returns true
// when it drew. A sprite that is not on the monitors now gets the area's rule alone; one on
// them that no step can keep there (a monitor no larger than it) stays where it is.
bool FitOnMonitors(const TSpriteArea& area, TSpriteSize sprite, TSpritePlace place,
                   int32_t& velocityY, int32_t& velocityX, int16_t speed, const VelocityDraw& draw);

// Where a sprite that is not on the monitors should be instead: the nearest place wholly on
// one of them. Nothing when it is on them already, when the monitors show the whole area (the
// area's rule brings it back), or when no monitor is large enough for it.
std::optional<TSpritePlace> PlaceOnMonitors(const TSpriteArea& area, TSpriteSize sprite,
                                            TSpritePlace place);
