#include "ScreenScale.h"

#include <gtest/gtest.h>

namespace {

TEST(XftDpiTest, ReadsTheResourceAsXrdbWritesIt) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi:\t96", 96},                    // no newline at the end
        {"Xft.dpi:\t120\nXft.dpi:\t192\n", 192}, // the later line wins
        {"", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"Xft.dpi: 192\n", std::nullopt},    // not the tab xrdb writes: Qt ignores it too
        {"Xft.dpi:\t192.5\n", std::nullopt}, // not a whole number
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\t\n", std::nullopt},
        {"xft.dpi:\t192\n", std::nullopt}, // resource names keep their case
    };
    for (const Case& c : cases)
        EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.resources;
}

TEST(ScreenScaleFactorTest, RoundsAsTheRoundingPolicySays) {
    struct Case {
        int dpi;
        const char* policy;
        double factor;
    };
    const Case cases[] = {
        {96, "", 1.0},
        {144, "", 1.5},
        {192, "", 2.0},
        {100, "PassThrough", 100.0 / 96},
        {144, "Round", 2.0},
        {144, "round", 2.0}, // any case
        {100, "Round", 1.0},
        {130, "Ceil", 2.0},
        {190, "Floor", 1.0},
        {130, "RoundPreferFloor", 1.0}, // 1.35
        {168, "RoundPreferFloor", 2.0}, // 1.75
        {144, "no such policy", 1.5},
        {72, "", 1.0}, // never below 1
        {60, "Floor", 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScreenScaleFactor(c.dpi, c.policy), c.factor) << c.dpi << " " << c.policy;
}

} // namespace
