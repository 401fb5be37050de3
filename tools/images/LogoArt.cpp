/*
 * Stacks two lines of stroke lettering in one picture of fixed size. Stroke radius, letter gap and
 * padding follow from each line's cap height. drawLogo adds up the heights first to centre the
 * block, then lays out and draws the lines from top to bottom. A block that does not fit throws
 * instead of being cut off.
 */
#include "LogoArt.h"

#include "Lettering.h"
#include "LogoPalette.h"

#include <stdexcept>

namespace images {

namespace {

constexpr double kMargin = 3;
constexpr double kLineGap = 6;
// Stroke radius and letter gap as shares of the cap height.
constexpr double kRadiusShare = 0.115;
constexpr double kGapShare = 0.1;
constexpr double kOutline = 1.3;
constexpr Vec2 kShadow = {2.5, 3.0};
constexpr double kTopCapHeight = 31;
constexpr double kBottomCapHeight = 27;

struct Line {
    std::string_view text;
    double capHeight;
};

// How far ink reaches beyond a centre line: 31 * 0.115 + 1.3 = 4.865 pixels for the upper line.
double inkPad(double capHeight) {
    return capHeight * kRadiusShare + kOutline;
}

TextPlacement placementFor(const Line& line, double top) {
    TextPlacement p;
    p.capHeight = line.capHeight;
    p.letterGap = line.capHeight * (kGapShare + 2 * kRadiusShare);
    const double width = textWidth(line.text, p);
    const double shadowedWidth = width + 2 * inkPad(line.capHeight) + kShadow.x;
    if (shadowedWidth > kLogoWidth - 2 * kMargin) {
        throw std::logic_error("logo line too wide for the picture");
    }
    // The shadow widens a line only on its right, so the origin is moved in by the left padding
    // alone.
    p.origin = {(kLogoWidth - shadowedWidth) / 2 + inkPad(line.capHeight),
                top + inkPad(line.capHeight)};
    return p;
}

} // namespace

IndexedImage drawLogo() {
    const Line lines[] = {{"VANTU", kTopCapHeight}, {"SKELBIN", kBottomCapHeight}};
    double inkHeight = kLineGap;
    for (const Line& l : lines) {
        inkHeight += l.capHeight + 2 * inkPad(l.capHeight) + kShadow.y;
    }
    if (inkHeight > kLogoHeight - 2 * kMargin) {
        throw std::logic_error("logo lines too tall for the picture");
    }
    // The ink is 6 + 43.73 + 38.81 = 88.54 pixels tall, so the first line starts at 5.73.
    double top = (kLogoHeight - inkHeight) / 2;

    IndexedImage image(kLogoWidth, kLogoHeight, logo::palette(), logo::kBackground);
    for (const Line& l : lines) {
        const TextPlacement placement = placementFor(l, top);
        LetterStyle style;
        style.radius = l.capHeight * kRadiusShare;
        style.outline = kOutline;
        style.shadowOffset = kShadow;
        style.fillFirst = logo::kGoldFirst;
        style.fillShades = logo::kGoldShades;
        style.highlight = logo::kGlint;
        style.outlineIndex = logo::kOutline;
        style.shadowIndex = logo::kBlueFirst + 2;
        const auto centreLines = layOutText(l.text, placement);
        drawLettering(image, centreLines, style);
        top += l.capHeight + 2 * inkPad(l.capHeight) + kShadow.y + kLineGap;
    }
    return image;
}

} // namespace images
