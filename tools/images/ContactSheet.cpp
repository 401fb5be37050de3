/*
 * Lays the pictures out on one grey canvas: the views of the turn in a grid, looked up by file
 * name, and the rest in a single row below. The extras are measured first, because the canvas
 * needs its final size before anything is drawn.
 */
#include "ContactSheet.h"

#include "SpriteViews.h"

#include <algorithm>
#include <stdexcept>

namespace images {

namespace {

constexpr Rgb kSheetGrey = {72, 72, 80};
constexpr int kGap = 8;
constexpr int kSpriteScale = 2;
constexpr int kStepsPerRow = 8;

// The result refers into `pictures`, so it holds only while that vector is unchanged.
const IndexedImage& find(const std::vector<Picture>& pictures, std::string_view path) {
    for (const Picture& p : pictures) {
        if (p.path == path) {
            return p.image;
        }
    }
    throw std::runtime_error("contact sheet: no picture " + std::string(path));
}

} // namespace

RgbCanvas contactSheet(const std::vector<Picture>& pictures) {
    const int cellW = kSpriteWidth * kSpriteScale + kGap;
    const int cellH = kSpriteHeight * kSpriteScale + kGap;
    // Whole rows only: kTurnSteps must be a multiple of kStepsPerRow, or the last views would run
    // into the extras' row.
    const int rows = kTurnSteps / kStepsPerRow;

    // Everything that is not a sprite view goes on the last row, at 2x (small ones at 4x).
    int extrasWidth = kGap;
    int extrasHeight = 0;
    std::vector<std::pair<const Picture*, int>> extras;
    for (const Picture& p : pictures) {
        // Size alone marks a sprite view, so an extra of exactly that size would be left out here.
        if (p.image.width() == kSpriteWidth && p.image.height() == kSpriteHeight) {
            continue;
        }
        // For example, 16 pixels wide becomes 64, 180 becomes 360 and 256 stays 256.
        const int scale = p.image.width() <= 32 ? 4 : (p.image.width() <= 180 ? 2 : 1);
        extras.emplace_back(&p, scale);
        extrasWidth += p.image.width() * scale + kGap;
        extrasHeight = std::max(extrasHeight, p.image.height() * scale);
    }

    const int width = std::max(kGap + kStepsPerRow * cellW, extrasWidth);
    const int height = kGap + rows * cellH + extrasHeight + kGap;
    RgbCanvas sheet(width, height, kSheetGrey);
    for (int step = 0; step < kTurnSteps; ++step) {
        const IndexedImage& view =
            find(pictures, spriteViewFile(kTurn[static_cast<std::size_t>(step)]));
        sheet.blit(view, kGap + (step % kStepsPerRow) * cellW, kGap + (step / kStepsPerRow) * cellH,
                   kSpriteScale);
    }
    int x = kGap;
    const int y = kGap + rows * cellH;
    for (const auto& [picture, scale] : extras) {
        sheet.blit(picture->image, x, y, scale);
        x += picture->image.width() * scale + kGap;
    }
    return sheet;
}

} // namespace images
