/*
 * Draws a square icon: a rounded blue tile with the letters VS in gold on top. Nearly all measures
 * are shares of the icon size, so one routine serves every size, with special cases where small
 * icons would turn noisy or lose their outline. The tile has to come first, because the lettering
 * is painted over it.
 */
#include "IconArt.h"

#include "Dither.h"
#include "Lettering.h"
#include "LogoPalette.h"

#include <algorithm>

namespace images {

namespace {

// Shares of the icon size.
constexpr double kCornerRadius = 0.2;
constexpr double kCapHeight = 0.48;
constexpr double kRadiusShare = 0.13; // of the cap height
constexpr double kLetterGap = 0.0;
constexpr double kWidthScale = 0.8;
constexpr double kOutline = 0.035;
constexpr double kShadow = 0.04;
constexpr int kTileSamples = 4;
// Below this size a dithered gradient is only noise: the tile takes one flat shade.
constexpr int kSmallestGradientTile = 32;
constexpr int kFlatTileLevel = 2; // of the blue ramp's levels 0 to 3

// Clamping finds the nearest point of the inner square that is one radius smaller on each side.
// Along the straight edges this tests the plain distance to the edge, and in the corners it gives
// the arc.
bool insideRoundedSquare(double x, double y, double size, double radius) {
    const double cx = std::clamp(x, radius, size - radius);
    const double cy = std::clamp(y, radius, size - radius);
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

void drawTile(IndexedImage& image) {
    const double size = image.width();
    const double radius = size * kCornerRadius;
    constexpr int n = kTileSamples;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int inside = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    inside +=
                        insideRoundedSquare(x + (i + 0.5) / n, y + (j + 0.5) / n, size, radius) ? 1
                                                                                                : 0;
                }
            }
            // A pixel belongs to the tile when at least 8 of its 16 samples are inside; the rest
            // keep the background.
            if (2 * inside < n * n) {
                continue;
            }
            // Lighter at the top left, darker at the bottom right.
            const double t = 1.0 - (x + y + 1.0) / (2.0 * size);
            const int level = image.width() < kSmallestGradientTile
                                  ? kFlatTileLevel
                                  : ditherLevel(t, logo::kBlueShades - 1, x, y);
            // The extra 1 skips the first blue, which the lettering uses for its shadow, so the
            // shadow stays distinct from the tile.
            image.set(x, y, static_cast<std::uint8_t>(logo::kBlueFirst + 1 + level));
        }
    }
}

} // namespace

IndexedImage drawIcon(int size) {
    IndexedImage image(size, size, logo::palette(), logo::kBackground);
    drawTile(image);

    TextPlacement p;
    p.capHeight = size * kCapHeight;
    p.widthScale = kWidthScale;
    const double radius = p.capHeight * kRadiusShare;
    p.letterGap = size * kLetterGap + 2 * radius;
    const double width = textWidth("VS", p);
    const double shadow = size * kShadow;
    // The shadow counts as part of the lettering, so letters and shadow are centred together.
    p.origin = {(size - width - shadow) / 2, (size - p.capHeight - shadow) / 2};

    LetterStyle style;
    style.radius = radius;
    // At size 16 the share is only 0.56 pixels, so the outline is held at 1.
    style.outline = std::max(1.0, size * kOutline);
    style.shadowOffset = {shadow, shadow};
    style.fillFirst = logo::kGoldFirst;
    style.fillShades = logo::kGoldShades;
    style.highlight = logo::kGlint;
    style.outlineIndex = logo::kOutline;
    style.shadowIndex = logo::kBlueFirst;
    // Size 32 itself gets a dithered tile but plain letters.
    style.dither = size > 32;
    const auto lines = layOutText("VS", p);
    drawLettering(image, lines, style);
    return image;
}

} // namespace images
