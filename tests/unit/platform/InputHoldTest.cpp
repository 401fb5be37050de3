/*
 * Checks the two judgements made from what is known of each seat's keyboard and of the top
 * position. InputHoldLost reports something once held and now gone, while KeyboardNeverCame
 * reports a keyboard that exists but was not received. The constants name the combinations of
 * flags that both tests draw on.
 */
#include "InputHold.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr KeyboardHold kOnSaver{.came = true, .here = true};
constexpr KeyboardHold kLeft{.came = true, .here = false};
constexpr KeyboardHold kNeverCame{.came = false, .here = false};
constexpr TopHold kNoTop{};
constexpr TopHold kTopHeld{.tracked = true, .had = true, .has = true};
// Differs from kTopNotYet in had alone: losing the top counts only after it was held.
constexpr TopHold kTopLost{.tracked = true, .had = true, .has = false};
constexpr TopHold kTopNotYet{.tracked = true, .had = false, .has = false};

TEST(InputHold, LostWhenAKeyboardThatCameWentElsewhereOrTheTopWent) {
    struct Case {
        const char* name;
        std::vector<KeyboardHold> keyboards;
        TopHold top;
        bool lost;
    };
    // A single loss decides the result, even if another keyboard is still here. Without tracking,
    // the other two flags of the top are ignored, so the last case is no loss although they read
    // like kTopLost.
    for (const Case& c : {
             Case{"one seat, on the saver", {kOnSaver}, kNoTop, false},
             Case{"one seat, gone to another window", {kLeft}, kNoTop, true},
             Case{"a second seat's keyboard went, the first's stays",
                  {kOnSaver, kLeft},
                  kNoTop,
                  true},
             Case{"a second seat's keyboard never came", {kOnSaver, kNeverCame}, kNoTop, false},
             Case{"no keyboard at all", {}, kNoTop, false},
             Case{"not yet given the keyboard", {kNeverCame}, kNoTop, false},
             Case{"keyboard kept, top kept", {kOnSaver}, kTopHeld, false},
             Case{"keyboard kept, top taken", {kOnSaver}, kTopLost, true},
             Case{"no keyboard, top taken", {}, kTopLost, true},
             Case{"top not yet given", {kOnSaver}, kTopNotYet, false},
             Case{"top gone where it is not tracked",
                  {kOnSaver},
                  TopHold{.tracked = false, .had = true, .has = false},
                  false},
         })
        EXPECT_EQ(InputHoldLost(c.keyboards, c.top), c.lost) << c.name;
}

TEST(InputHold, TheKeyboardNeverCameOnlyWhenThereIsOneAndNoneCame) {
    EXPECT_TRUE(KeyboardNeverCame(std::vector{kNeverCame}));
    EXPECT_TRUE(KeyboardNeverCame(std::vector{kNeverCame, kNeverCame}));
    // One keyboard that came is enough to make the answer false, whatever the others did.
    EXPECT_FALSE(KeyboardNeverCame(std::vector{kNeverCame, kOnSaver}));
    EXPECT_FALSE(KeyboardNeverCame(std::vector{kLeft}));          // came, went: judged as a loss
    EXPECT_FALSE(KeyboardNeverCame(std::vector<KeyboardHold>{})); // no keyboard types anywhere
}

} // namespace
