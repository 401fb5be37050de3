#include "LogicalRect.h"

#include <gtest/gtest.h>

namespace {

TEST(LogicalPixelsWithinTest, KeepsOnlyWholeLogicalPixels) {
    struct Case {
        QRect device;
        double ratio;
        std::optional<QRect> logical;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1, QRect(0, 0, 1920, 1080)},
        {{1920, 0, 1280, 720}, 2, QRect(960, 0, 640, 360)},
        // Odd edges: the half pixels at either end belong to no whole logical one.
        {{1, 3, 5, 7}, 2, QRect(1, 2, 2, 3)},
        {{1281, 0, 1279, 1024}, 2, QRect(641, 0, 639, 512)},
        {{0, 0, 1000, 600}, 1.5, QRect(0, 0, 666, 400)},
        {{3, 0, 2, 10}, 2, std::nullopt}, // narrower than one logical pixel once halves go
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicalPixelsWithin(c.device, c.ratio), c.logical)
            << c.device.x() << "," << c.device.y() << " " << c.device.width() << "x"
            << c.device.height() << " at " << c.ratio;
}

} // namespace
