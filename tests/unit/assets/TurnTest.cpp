// The program's turn against its pictures: at each step of the cycle the timer runs, the
// picture the window shows must be the box drawn turned by that step's angle. The pictures are
// drawn again here at every angle, also at those whose picture is drawn at another, and
// compared with the committed files as the test's own reader reads them.
#include "BmpFile.h"
#include "RotationCycle.h"
#include "SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kDegreesPerStep = 22.5;

TEST(Turn, EachStepShowsTheBoxAtItsAngle) {
    const images::BoxScene scene = images::spriteScene();
    uint16_t step = kFirstFrameStep;
    for (int angle = 0; angle < kTurnSteps; ++angle) {
        const TCycleStep cycle = CycleStepFor(step);
        ASSERT_FALSE(cycle.hideAll) << "step " << step;
        const std::string file =
            std::string(kSpriteFramePictures[static_cast<size_t>(cycle.show)]) + ".bmp";
        const BmpFile shown = readBmp(assetPath(file));
        const images::IndexedImage drawn = images::renderSpriteView(scene, angle);
        ASSERT_EQ(shown.width, drawn.width()) << file;
        ASSERT_EQ(shown.height, drawn.height()) << file;
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += shown.at(x, y) != drawn.at(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "step " << step << " shows " << file << ", not the box at "
                                << angle * kDegreesPerStep << " degrees";
        step = cycle.next;
    }
    EXPECT_EQ(step, kFirstFrameStep) << "the cycle is one turn long";
}

} // namespace
