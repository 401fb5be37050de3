#include "MonitorBounds.h"

#include "Random.h"
#include "ScriptedDraw.h"
#include "SpriteSize.h"
#include "Velocity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr TSpriteSize kSprite{kSpriteHeight, kSpriteWidth};

struct Rect {
    int64_t left, top, right, bottom;
};

// Whether `r` lies wholly on the monitors, told apart from the rule's own way: the monitors'
// edges cut `r` into cells, each of which lies either wholly on a monitor or wholly off them.
bool SeenWhole(const Rect& r, const std::vector<TScreenRect>& monitors) {
    std::set<int64_t> xs{r.left, r.right}, ys{r.top, r.bottom};
    for (const TScreenRect& m : monitors) {
        for (const int64_t x : {int64_t{m.left}, int64_t{m.left} + m.width})
            if (x > r.left && x < r.right)
                xs.insert(x);
        for (const int64_t y : {int64_t{m.top}, int64_t{m.top} + m.height})
            if (y > r.top && y < r.bottom)
                ys.insert(y);
    }
    for (auto x = xs.begin(); std::next(x) != xs.end(); ++x)
        for (auto y = ys.begin(); std::next(y) != ys.end(); ++y) {
            const double cx = (*x + *std::next(x)) / 2.0, cy = (*y + *std::next(y)) / 2.0;
            const bool on = std::any_of(monitors.begin(), monitors.end(), [&](const auto& m) {
                return cx > m.left && cx < m.left + m.width && cy > m.top && cy < m.top + m.height;
            });
            if (!on)
                return false;
        }
    return true;
}

Rect SpriteAt(int32_t top, int32_t left) {
    return {left, top, int64_t{left} + kSprite.width, int64_t{top} + kSprite.height};
}

bool Within(const Rect& r, const TScreenRect& m) {
    return r.left >= m.left && r.top >= m.top && r.right <= int64_t{m.left} + m.width &&
           r.bottom <= int64_t{m.top} + m.height;
}

struct Layout {
    std::string name;
    int32_t height, width; // the area: the box around the monitors
    std::vector<TScreenRect> monitors;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

// The layouts, each monitor as {left, top, width, height}.
const Layout kSingle{"single", 1080, 1920, {{0, 0, 1920, 1080}}};
const Layout kStacked{"stacked", 2104, 1920, {{0, 0, 1920, 1080}, {0, 1080, 1280, 1024}}};
const Layout kStackedCentred{
    "stacked_centred", 2104, 1920, {{320, 0, 1280, 1024}, {0, 1024, 1920, 1080}}};
const Layout kSideBySide{"side_by_side", 1080, 3200, {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}}};
const Layout kSideBySideLow{
    "side_by_side_bottoms_in_line", 1080, 3200, {{0, 0, 1920, 1080}, {1920, 360, 1280, 720}}};
const Layout kL{
    "l_of_three", 2160, 3840, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}}};
const Layout kRow{"row_of_two", 1080, 3840, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}};

TSpriteArea AreaOf(const Layout& l) {
    return {l.height, l.width, l.monitors};
}

// A run as the saver makes it: a start near the top-left corner (where the start placement
// puts the sprite), brought onto a monitor, then a bounds check and a step every tick.
class Run : public ::testing::TestWithParam<std::tuple<Layout, int16_t>> {};

TEST_P(Run, TheWholeSpriteIsAlwaysOnAMonitorAndReachesEveryOne) {
    constexpr int kTicks = 200'000;
    constexpr long kRunaway = 1'000'000;
    const auto& [layout, speed] = GetParam();
    const TSpriteArea area = AreaOf(layout);
    RandSeed(4242 + speed);
    long draws = 0;
    const VelocityDraw draw = [&] {
        if (++draws > kRunaway)
            throw std::runtime_error("bounds loop ran away");
        return DrawVelocity(speed, Random);
    };
    int32_t vy = draw(), vx = draw();
    TSpritePlace place{Random(24), Random(300)};
    if (const auto onMonitor = PlaceOnMonitors(area, kSprite, place))
        place = *onMonitor;
    ASSERT_TRUE(SeenWhole(SpriteAt(place.top, place.left), layout.monitors));

    std::vector<bool> reached(layout.monitors.size());
    for (int tick = 0; tick < kTicks; ++tick) {
        draws = 0;
        FitOnMonitors(area, kSprite, place, vy, vx, speed, draw);
        const TSpritePlace next{place.top + vy, place.left + vx};
        const Rect way{std::min(place.left, next.left), std::min(place.top, next.top),
                       std::max(place.left, next.left) + kSprite.width,
                       std::max(place.top, next.top) + kSprite.height};
        ASSERT_TRUE(SeenWhole(way, layout.monitors))
            << "tick " << tick << ": from " << place.left << "," << place.top << " by " << vx << ","
            << vy;
        place = next;
        for (size_t m = 0; m < layout.monitors.size(); ++m)
            if (Within(SpriteAt(place.top, place.left), layout.monitors[m]))
                reached[m] = true;
    }
    for (size_t m = 0; m < reached.size(); ++m)
        EXPECT_TRUE(reached[m]) << "monitor " << m << " never reached";
}

INSTANTIATE_TEST_SUITE_P(Layouts, Run,
                         ::testing::Combine(::testing::Values(kSingle, kStacked, kStackedCentred,
                                                              kSideBySide, kSideBySideLow, kL,
                                                              kRow),
                                            ::testing::Values(int16_t{8}, int16_t{50})),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_speed_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Where the monitors show the whole area, every draw and every place is the area's rule alone.
class SameAsTheArea : public ::testing::TestWithParam<Layout> {};

TEST_P(SameAsTheArea, DrawsWhatTheAxesAloneDraw) {
    constexpr int kTicks = 100'000;
    constexpr int16_t kSpeed = 50;
    const Layout& layout = GetParam();
    const TSpriteArea area = AreaOf(layout);
    const TSpriteArea plain{layout.height, layout.width, {}};
    RandSeed(77);
    const VelocityDraw draw = [] { return DrawVelocity(kSpeed, Random); };
    int32_t vy = draw(), vx = draw();
    TSpritePlace place{Random(24), Random(300)};
    EXPECT_FALSE(PlaceOnMonitors(area, kSprite, place).has_value());
    for (int tick = 0; tick < kTicks; ++tick) {
        int32_t aloneY = vy, aloneX = vx;
        // The same draws for both: the rule's first, the axes' own after them.
        const uint64_t seed = 1000 + tick;
        RandSeed(seed);
        const bool drew = FitOnMonitors(area, kSprite, place, vy, vx, kSpeed, draw);
        RandSeed(seed);
        bool drewAlone = FitAxis(place.top, aloneY, plain.height - kSprite.height, kSpeed, draw);
        drewAlone |= FitAxis(place.left, aloneX, plain.width - kSprite.width, kSpeed, draw);
        ASSERT_EQ(drew, drewAlone) << "tick " << tick;
        ASSERT_EQ(vy, aloneY) << "tick " << tick;
        ASSERT_EQ(vx, aloneX) << "tick " << tick;
        place = {place.top + vy, place.left + vx};
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SameAsTheArea, ::testing::Values(kSingle, kRow),
                         [](const auto& info) { return info.param.name; });

// One check, with scripted draws.
struct FitCase {
    std::string name;
    Layout layout;
    TSpritePlace place;
    int32_t velocityY, velocityX;
    std::vector<int16_t> draws;
    int32_t expectedY, expectedX;
    bool expectedDrew;
    size_t expectedDraws;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, DrawsForTheAxisThatLeavesTheMonitors) {
    const FitCase& c = GetParam();
    Script script{c.draws};
    int32_t vy = c.velocityY, vx = c.velocityX;
    EXPECT_EQ(FitOnMonitors(AreaOf(c.layout), kSprite, c.place, vy, vx, 8, script.Draw()),
              c.expectedDrew);
    EXPECT_EQ(vy, c.expectedY);
    EXPECT_EQ(vx, c.expectedX);
    EXPECT_EQ(script.next, c.expectedDraws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    ::testing::Values(
        // Below the lower monitor's bottom and 2 pixels from the seam, moving right at 5: the
        // box would pass into what no monitor shows; 4 and 3 would too, 2 keeps it on.
        FitCase{"beside_the_shorter_monitor",
                kSideBySide,
                {800, 1920 - 135 - 2},
                1,
                5,
                {4, 3, 2},
                1,
                2,
                true,
                3},
        // Above it the seam is open: the box crosses on.
        FitCase{"across_the_seam", kSideBySide, {100, 1920 - 135 - 2}, 1, 5, {}, 1, 5, false, 0},
        // Straddling the seam and moving down past the shorter monitor's bottom: a new
        // vertical component, the horizontal one stays.
        FitCase{"down_along_the_seam",
                kSideBySide,
                {720 - 269 - 1, 1900},
                3,
                2,
                {2, -1},
                -1,
                2,
                true,
                2},
        // At the inner corner of the L each step alone stays on, the two together cut across
        // the missing quarter: both are drawn again.
        FitCase{"inner_corner", kL, {1080 - 269, 1920 - 135}, 1, 1, {-1, 1}, -1, 1, true, 2},
        // At the area's edge the area's rule comes first, as on one monitor.
        FitCase{"area_edge", kSideBySide, {100, 3200 - 135 - 1}, 1, 5, {-2}, 1, -2, true, 1},
        // A monitor no larger than the sprite: no step keeps it whole, so it stays put.
        FitCase{"no_room",
                Layout{"tight", 1000, 1000, {{0, 0, kSpriteWidth, kSpriteHeight}}},
                {0, 0},
                1,
                1,
                {},
                0,
                0,
                false,
                0}),
    [](const auto& info) { return info.param.name; });

struct PlaceCase {
    std::string name;
    Layout layout;
    TSpritePlace place;
    std::optional<TSpritePlace> expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, BringsTheSpriteOntoTheNearestMonitor) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceOnMonitors(AreaOf(c.layout), kSprite, c.place), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Place,
    ::testing::Values(
        // The top-left corner of the area lies on no monitor: onto the upper one's corner.
        PlaceCase{"corner_no_monitor_shows", kStackedCentred, {10, 20}, TSpritePlace{10, 320}},
        PlaceCase{"already_on_one", kStacked, {10, 20}, std::nullopt},
        PlaceCase{
            "beside_the_shorter_one", kSideBySide, {900, 2500}, TSpritePlace{720 - 269, 2500}},
        // Monitors that show the whole area leave it to the area's rule.
        PlaceCase{"whole_area_shown", kRow, {2000, 5000}, std::nullopt},
        PlaceCase{"no_monitor_large_enough",
                  Layout{"small", 1000, 1000, {{0, 0, 100, 100}, {500, 500, 100, 400}}},
                  {300, 300},
                  std::nullopt}),
    [](const auto& info) { return info.param.name; });

} // namespace

// Monitors that together show the whole area bound the sprite no more than the area does, and
// are dropped once; any that leave part of it unseen are kept as they are.
TEST(BoundingMonitorsTest, OnlyMonitorsThatLeaveSomethingUnseenAreKept) {
    struct Case {
        const char* name;
        int32_t height, width;
        std::vector<TScreenRect> monitors;
        bool kept;
    };
    const std::vector<Case> cases{
        {"none", 1080, 1920, {}, false},
        {"one the area's size", 1080, 1920, {{0, 0, 1920, 1080}}, false},
        {"one larger than the area", 1080, 1920, {{-10, -10, 2000, 1200}}, false},
        {"a row of two", 768, 1664, {{0, 0, 1024, 768}, {1024, 0, 640, 768}}, false},
        {"overlapping clones", 1080, 1920, {{0, 0, 1920, 1080}, {0, 0, 1280, 720}}, false},
        {"side by side, heights differ",
         1080,
         3200,
         {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}},
         true},
        {"stacked", 2104, 1920, {{0, 0, 1920, 1080}, {0, 1080, 1280, 1024}}, true},
        {"one smaller than the area", 1080, 1920, {{0, 0, 1280, 720}}, true},
    };
    for (const Case& c : cases) {
        const std::vector<TScreenRect> kept = BoundingMonitors(c.height, c.width, c.monitors);
        EXPECT_EQ(kept.size(), c.kept ? c.monitors.size() : 0) << c.name;
    }
}
