/*
 * Draws stroke letters by measuring distances. Each pixel near the letters gets 4 x 4 sample
 * points, and a sample's distance to the closest centre line makes it fill, outline, shadow or
 * nothing. The counts then choose a single palette index for the pixel, with the fill shade taken
 * from the mean light of the fill samples. Nothing is carried from one pixel to the next.
 */
#include "Lettering.h"

#include "Dither.h"

#include <algorithm>
#include <limits>

namespace images {

namespace {

constexpr int kSamplesPerPixel = 4;
constexpr int kShadowSteps = 4; // the shadow is a short extrusion, not a single copy
constexpr double kAmbient = 0.18;
// Together with the ambient share this adds up to 1, the brightness where the surface faces the
// light squarely.
constexpr double kDiffuse = 0.82;
constexpr double kGlint = 0.97; // lit at least this much: highlight colour
// Light on the tubes: from the upper left and in front (screen y runs down).
constexpr Vec3 kLightDirection = {-0.55, -0.75, 0.9};

struct Nearest {
    double distance = std::numeric_limits<double>::max();
    Vec2 offset; // from the nearest centre-line point to the sample
};

Nearest nearestPoint(std::span<const Segment> lines, Vec2 p) {
    Nearest best;
    for (const Segment& s : lines) {
        const Vec2 ab = s.b - s.a;
        const double len2 = dot(ab, ab);
        // t is where the perpendicular from p meets the segment, as a share of its length.
        // Clamping makes points beyond an end measure to that end, which rounds the stroke's caps.
        // A segment of zero length counts as a point, which avoids dividing by zero.
        const double t = len2 > 0 ? std::clamp(dot(p - s.a, ab) / len2, 0.0, 1.0) : 0.0;
        const Vec2 offset = p - (s.a + ab * t);
        const double d = std::sqrt(dot(offset, offset));
        if (d < best.distance) {
            best = {d, offset};
        }
    }
    return best;
}

// Brightness of a round tube at this offset from its centre line.
double tubeLight(const Nearest& n, double radius, Vec3 light) {
    // The normal has unit length: at 0.6 of the radius it leans 0.6 sideways and 0.8 towards the
    // viewer. On the centre line itself the offset has no direction, so the normal keeps pointing
    // straight out.
    const double k = std::min(1.0, n.distance / radius);
    Vec3 normal = {0, 0, 1};
    if (n.distance > 0) {
        normal = {n.offset.x / n.distance * k, n.offset.y / n.distance * k,
                  std::sqrt(std::max(0.0, 1 - k * k))};
    }
    return kAmbient + kDiffuse * std::max(0.0, dot(normal, light));
}

// Plain enum values, because they index the count array; kKinds is its size.
enum Kind { kNone, kShadow, kOutline, kFill, kKinds };

} // namespace

void drawLettering(IndexedImage& image, std::span<const Segment> centreLines,
                   const LetterStyle& style) {
    const Vec3 light = normalized(kLightDirection);
    const double edge = style.radius + style.outline;
    constexpr int n = kSamplesPerPixel;
    if (centreLines.empty()) {
        return;
    }
    // Only the pixels the letters, outlines and shadows can reach.
    double left = centreLines[0].a.x;
    double right = left;
    double top = centreLines[0].a.y;
    double bottom = top;
    for (const Segment& s : centreLines) {
        left = std::min({left, s.a.x, s.b.x});
        right = std::max({right, s.a.x, s.b.x});
        top = std::min({top, s.a.y, s.b.y});
        bottom = std::max({bottom, s.a.y, s.b.y});
    }
    const double reach = edge + 1;
    const int x0 =
        std::max(0, static_cast<int>(left - reach + std::min(0.0, style.shadowOffset.x)));
    // The right bound is exclusive. With right 50, reach 5 and a shadow offset of 2, x1 is 58,
    // unless the image ends sooner.
    const int x1 = std::min(
        image.width(), static_cast<int>(right + reach + std::max(0.0, style.shadowOffset.x)) + 1);
    const int y0 = std::max(0, static_cast<int>(top - reach + std::min(0.0, style.shadowOffset.y)));
    const int y1 = std::min(
        image.height(), static_cast<int>(bottom + reach + std::max(0.0, style.shadowOffset.y)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int counts[kKinds] = {};
            double lightSum = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Vec2 p = {x + (i + 0.5) / n, y + (j + 0.5) / n};
                    const Nearest near = nearestPoint(centreLines, p);
                    if (near.distance <= style.radius) {
                        ++counts[kFill];
                        lightSum += tubeLight(near, style.radius, light);
                    } else if (near.distance <= edge) {
                        ++counts[kOutline];
                    } else {
                        bool shaded = false;
                        // Looks back along the offset at a quarter, half, three quarters and all
                        // of its length; the sample is in shadow if the outlined letters cover any
                        // of those points.
                        for (int s = 1; s <= kShadowSteps && !shaded; ++s) {
                            const Vec2 back = p - style.shadowOffset * (double(s) / kShadowSteps);
                            shaded = nearestPoint(centreLines, back).distance <= edge;
                        }
                        ++counts[shaded ? kShadow : kNone];
                    }
                }
            }
            // 8 of 16 samples decide. With 5 fill and 4 outline samples the pixel becomes outline,
            // since 5 is too few but 9 is enough. Below 8 in total the pixel is left alone.
            const int half = n * n / 2;
            if (counts[kFill] >= half) {
                const double value = lightSum / counts[kFill];
                if (value >= kGlint) {
                    image.set(x, y, style.highlight);
                    continue;
                }
                const int level = style.dither
                                      ? ditherLevel(value, style.fillShades, x, y)
                                      : std::clamp(static_cast<int>(value * style.fillShades), 0,
                                                   style.fillShades - 1);
                image.set(x, y, static_cast<std::uint8_t>(style.fillFirst + level));
            } else if (counts[kFill] + counts[kOutline] >= half) {
                image.set(x, y, style.outlineIndex);
            } else if (counts[kFill] + counts[kOutline] + counts[kShadow] >= half) {
                image.set(x, y, style.shadowIndex);
            }
        }
    }
}

} // namespace images
