#include "SpritePalette.h"

namespace images::sprite {

static_assert(kBodyFirst + kBodyShades == kPlateFirst);
static_assert(kPlateFirst + kPlateShades == kFrameFirst);
static_assert(kFrameFirst + kFrameShades == kInk);
static_assert(kInk + 1 == kPaletteSize);

const Palette& palette() {
    static const Palette colours = {{
        {0, 0, 0},
        // body: terracotta to pale copper; its dark end is lifted so that even the unlit
        // faces stand out on the black screen
        {122, 50, 39},
        {157, 66, 47},
        {185, 82, 53},
        {206, 98, 60},
        {222, 115, 70},
        {232, 133, 85},
        {238, 152, 104},
        {240, 170, 128},
        {237, 189, 157},
        // plate: shaded ivory
        {176, 160, 132},
        {224, 210, 182},
        {250, 242, 222},
        // frame: dark and lighter brown trim
        {48, 22, 12},
        {84, 40, 20},
        // ink
        {28, 20, 18},
    }};
    return colours;
}

} // namespace images::sprite
