#include "MonitorBounds.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Edges as 64-bit sums, so that no place or step can overflow them.
struct Box {
    int64_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

Box BoxOf(const TScreenRect& r) {
    return {r.left, r.top, static_cast<int64_t>(r.left) + r.width,
            static_cast<int64_t>(r.top) + r.height};
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The monitors as far as they lie in the area; the whole area when none is named.
std::vector<Box> Shown(const TSpriteArea& area) {
    const Box whole{0, 0, area.width, area.height};
    if (area.monitors.empty())
        return {whole};
    std::vector<Box> shown;
    for (const TScreenRect& m : area.monitors) {
        const Box part = Intersection(BoxOf(m), whole);
        if (!part.Empty())
            shown.push_back(part);
    }
    return shown;
}

// Whether `r` lies wholly in the union of shown[from..]: what the first monitor it meets does
// not cover (at most four strips) must be covered by the monitors after it.
bool Covered(const Box& r, const std::vector<Box>& shown, size_t from = 0) {
    if (r.Empty())
        return true;
    for (size_t i = from; i < shown.size(); ++i) {
        const Box m = Intersection(r, shown[i]);
        if (m.Empty())
            continue;
        const Box rest[] = {
            {r.left, r.top, r.right, m.top},       // above
            {r.left, m.bottom, r.right, r.bottom}, // below
            {r.left, m.top, m.left, m.bottom},     // left of it
            {m.right, m.top, r.right, m.bottom},   // right of it
        };
        return std::all_of(std::begin(rest), std::end(rest),
                           [&](const Box& part) { return Covered(part, shown, i + 1); });
    }
    return false;
}

Box SpriteBox(TSpriteSize sprite, int64_t top, int64_t left) {
    return {left, top, left + sprite.width, top + sprite.height};
}

// Whether the whole way from `place` by the step stays on the monitors: the box around the
// sprite before and after the step holds every place in between.
bool StepFits(const std::vector<Box>& shown, TSpriteSize sprite, TSpritePlace place,
              int64_t velocityY, int64_t velocityX) {
    const Box before = SpriteBox(sprite, place.top, place.left);
    const Box after = SpriteBox(sprite, place.top + velocityY, place.left + velocityX);
    return Covered({std::min(before.left, after.left), std::min(before.top, after.top),
                    std::max(before.right, after.right), std::max(before.bottom, after.bottom)},
                   shown);
}

// Whether any step keeps the sprite on the monitors. A longer step covers the way of the
// shorter one in the same direction, so the four one-pixel diagonals, which every speed can
// draw, tell it.
bool SomeStepFits(const std::vector<Box>& shown, TSpriteSize sprite, TSpritePlace place) {
    for (const int vy : {-1, 1})
        for (const int vx : {-1, 1})
            if (StepFits(shown, sprite, place, vy, vx))
                return true;
    return false;
}

} // namespace

std::vector<TScreenRect> BoundingMonitors(int32_t height, int32_t width,
                                          std::span<const TScreenRect> monitors) {
    const TSpriteArea area{height, width, monitors};
    if (monitors.empty() || Covered({0, 0, width, height}, Shown(area)))
        return {};
    return {monitors.begin(), monitors.end()};
}

bool OnMonitors(const TSpriteArea& area, TSpriteSize sprite, TSpritePlace place) {
    return Covered(SpriteBox(sprite, place.top, place.left), Shown(area));
}

bool FitOnMonitors(const TSpriteArea& area, TSpriteSize sprite, TSpritePlace place,
                   int32_t& velocityY, int32_t& velocityX, int16_t speed,
                   const VelocityDraw& draw) {
    bool drew = FitAxis(place.top, velocityY, area.height - sprite.height, speed, draw);
    drew |= FitAxis(place.left, velocityX, area.width - sprite.width, speed, draw);
    if (area.monitors.empty())
        return drew;
    const std::vector<Box> shown = Shown(area);
    if (!Covered(SpriteBox(sprite, place.top, place.left), shown) ||
        StepFits(shown, sprite, place, velocityY, velocityX))
        return drew;
    if (!SomeStepFits(shown, sprite, place)) {
        velocityY = 0;
        velocityX = 0;
        return drew;
    }
    do {
        if (!StepFits(shown, sprite, place, velocityY, 0)) {
            velocityY = draw();
        } else if (!StepFits(shown, sprite, place, 0, velocityX)) {
            velocityX = draw();
        } else { // each alone stays on, together they cut a corner no monitor shows
            velocityY = draw();
            velocityX = draw();
        }
    } while (!StepFits(shown, sprite, place, velocityY, velocityX));
    return true;
}

std::optional<TSpritePlace> PlaceOnMonitors(const TSpriteArea& area, TSpriteSize sprite,
                                            TSpritePlace place) {
    const std::vector<Box> shown = Shown(area);
    if (Covered(SpriteBox(sprite, place.top, place.left), shown) ||
        Covered({0, 0, area.width, area.height}, shown))
        return std::nullopt;
    std::optional<TSpritePlace> best;
    int64_t bestDistance = 0;
    for (const Box& m : shown) {
        if (m.right - m.left < sprite.width || m.bottom - m.top < sprite.height)
            continue;
        const int64_t top = std::clamp<int64_t>(place.top, m.top, m.bottom - sprite.height);
        const int64_t left = std::clamp<int64_t>(place.left, m.left, m.right - sprite.width);
        const int64_t distance = std::abs(top - place.top) + std::abs(left - place.left);
        if (!best || distance < bestDistance) {
            best = TSpritePlace{static_cast<int32_t>(top), static_cast<int32_t>(left)};
            bestDistance = distance;
        }
    }
    return best;
}
