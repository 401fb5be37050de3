/*
 * Does the rectangle arithmetic between layout, output and picture coordinates, without keeping
 * state. Right and bottom edges are exclusive throughout.
 */
#include "OutputLayout.h"

#include <algorithm>

LayoutRect AreaOfOutputs(const std::vector<LayoutRect>& outputs) {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const LayoutRect& o : outputs) {
        if (o.Empty())
            continue;
        // The first non-empty output seeds the edges; starting from zeros would stretch the box to
        // the origin.
        if (!any) {
            left = o.x;
            top = o.y;
            right = o.x + o.width;
            bottom = o.y + o.height;
            any = true;
            continue;
        }
        left = std::min(left, o.x);
        top = std::min(top, o.y);
        right = std::max(right, o.x + o.width);
        bottom = std::max(bottom, o.y + o.height);
    }
    return any ? LayoutRect{left, top, right - left, bottom - top} : LayoutRect{};
}

std::optional<SpritePart> SpritePartOn(const LayoutRect& output, const LayoutRect& sprite) {
    const int left = std::max(output.x, sprite.x);
    const int top = std::max(output.y, sprite.y);
    const int right = std::min(output.x + output.width, sprite.x + sprite.width);
    const int bottom = std::min(output.y + output.height, sprite.y + sprite.height);
    // Edges that merely touch do not overlap. A sprite 100 wide at x 1900 shows 20 columns on an
    // output spanning 0 to 1920, and the other 80 on its right neighbour, from picture column 20.
    if (right <= left || bottom <= top)
        return std::nullopt;
    const int width = right - left;
    const int height = bottom - top;
    return SpritePart{{left - output.x, top - output.y, width, height},
                      {left - sprite.x, top - sprite.y, width, height}};
}

LayoutRect WindowOnOutput(const LayoutRect& output, const LayoutRect& area, int width, int height) {
    // The outer max wins when the window is larger than the area, which puts it at the area's
    // corner.
    const int x = std::max(area.x, std::min(output.x, area.x + area.width - width));
    const int y = std::max(area.y, std::min(output.y, area.y + area.height - height));
    return {x, y, width, height};
}
