#include "ScreenScale.h"
#include "XftDpi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(XftDpiTest, ReadsTheResourceAsQtDoes) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    // What Qt 6.4's X platform made of each (its scale factor over 96, seen by experiment).
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi:\t96", 96},                    // no newline at the end
        {"Xft.dpi:\t120\nXft.dpi:\t192\n", 192}, // the later line wins
        {"Xft.dpi:\t192.0\n", 192},              // as some desktops write it
        {"Xft.dpi:\t191.9\n", 192},              // rounded to the nearest
        {"Xft.dpi:\t192.5\n", 193},
        {"Xft.dpi:\t 192 \r\n", 192}, // white space around the value
        {"Xft.dpi:\t+192\n", 192},
        {"Xft.dpi:\t1e3\n", 1000},
        {"Xft.dpi:\t2000000000\n", 2000000000},
        {"", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"Xft.dpi: 192\n", std::nullopt}, // not the tab xrdb writes: Qt ignores it too
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\t0.4\n", std::nullopt},
        {"Xft.dpi:\t\n", std::nullopt},
        {"Xft.dpi:\t192abc\n", std::nullopt},
        {"Xft.dpi:\t0xC0\n", std::nullopt},
        {"Xft.dpi:\t3000000000\n", std::nullopt}, // beyond an int
        {"Xft.dpi:\t1e308\n", std::nullopt},
        {"Xft.dpi:\tnan\n", std::nullopt},
        {"Xft.dpi:\tinf\n", std::nullopt},
        {"xft.dpi:\t192\n", std::nullopt}, // resource names keep their case
        // A later line Qt reads as a number counts even when it names no density; one it cannot
        // read leaves the earlier value.
        {"Xft.dpi:\t192\nXft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", 192},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.resources;
}

TEST(XftDpiTest, FindsTheResourceAfterALargeDatabase) {
    // Qt reads the whole property; the value may come after many kilobytes of others.
    std::string resources;
    while (resources.size() < 200 * 1024)
        resources += "Emacs.font:\tMonospace-" + std::to_string(resources.size()) + "\n";
    EXPECT_EQ(XftDpi(resources + "Xft.dpi:\t192\n"), 192);
}

TEST(SaneScaleTest, KeepsAnyDensityWithinWhatAScreenCanBe) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double factor;
        double sane;
    };
    const Case cases[] = {
        {1.0, 1.0},    {1.5, 1.5},   {2.0, 2.0},          {8.0, 8.0}, {9.0, 8.0},
        {2.08e7, 8.0}, {1e300, 8.0}, {0.5, 1.0},          {0.0, 1.0}, {-2.0, 1.0},
        {inf, 1.0},    {-inf, 1.0},  {std::nan(""), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SaneScale(c.factor), c.sane) << c.factor;
    EXPECT_EQ(SaneScale(2), 2);
    EXPECT_EQ(SaneScale(0), 1);
    EXPECT_EQ(SaneScale(-3), 1);
    EXPECT_EQ(SaneScale(std::numeric_limits<int>::max()), kMaxScreenScale);
    EXPECT_EQ(SaneDpi(192), 192);
    EXPECT_EQ(SaneDpi(2000000000), kMaxScreenDpi);
}

} // namespace

// A picture enlarged for a dense screen keeps its pixels as sharp blocks; only a shrunk one is
// averaged (a blurred enlargement is the fault this guards).
TEST(ScalesSmoothlyTest, AveragesOnlyAShrunkPicture) {
    struct Case {
        double scale;
        bool smooth;
    };
    const Case cases[] = {
        {0.25, true},  {0.5, true},  {0.999, true}, {1.0, false},
        {1.25, false}, {2.0, false}, {8.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalesSmoothly(c.scale), c.smooth) << c.scale;
}
