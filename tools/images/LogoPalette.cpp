/*
 * Supplies one shared colour table whose order must match the index constants; the compile-time
 * checks catch a ramp whose length no longer meets the index after it.
 */
#include "LogoPalette.h"

namespace images::logo {

static_assert(kGoldFirst + kGoldShades == kOutline);
static_assert(kBlueFirst + kBlueShades == kGlint);
static_assert(kGlint + 1 == kPaletteSize);

const Palette& palette() {
    // Built on the first call; later calls return the same object.
    static const Palette colours = {{
        {0, 0, 0},
        // gold
        {72, 36, 8},
        {112, 58, 12},
        {152, 84, 18},
        {190, 114, 24},
        {222, 148, 36},
        {242, 184, 62},
        {252, 216, 112},
        {255, 240, 178},
        // outline
        {40, 16, 4},
        // blue
        {14, 24, 64},
        {24, 42, 104},
        {36, 64, 148},
        {56, 96, 196},
        {92, 140, 232},
        // glint
        {255, 255, 255},
    }};
    return colours;
}

} // namespace images::logo
