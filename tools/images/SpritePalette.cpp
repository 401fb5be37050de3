#include "SpritePalette.h"

namespace images::sprite {

static_assert(kBodyFirst + kBodyShades == kPlateFirst);
static_assert(kPlateFirst + kPlateShades == kFrameFirst);
static_assert(kFrameFirst + kFrameShades == kInk);
static_assert(kInk + 1 == kPaletteSize);

const Palette& palette() {
    static const Palette colours = {{
        {0, 0, 0},
        // body: deep blue to pale steel
        {12, 18, 40},
        {20, 32, 70},
        {28, 48, 102},
        {38, 66, 132},
        {50, 86, 160},
        {66, 108, 186},
        {88, 134, 206},
        {118, 162, 224},
        {160, 196, 240},
        // plate: shaded cream
        {140, 128, 100},
        {194, 182, 146},
        {240, 232, 204},
        // frame: dark and light brick red
        {110, 30, 24},
        {178, 54, 40},
        // ink
        {38, 28, 34},
    }};
    return colours;
}

} // namespace images::sprite
