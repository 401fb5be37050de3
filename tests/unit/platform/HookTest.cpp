/*
 * Checks that a hook holds a replacement for as long as the object returned by Replace lives,
 * nested or cut short by an exception.
 */
#include "Hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

TEST(HookTest, EachReplacementGivesBackWhatItReplacedWhenItEnds) {
    THook<int*> hook;
    int first = 1, second = 2;
    EXPECT_EQ(hook.Get(), nullptr) << "no replacement: the real thing";
    {
        // The result needs a name: an unnamed one would be destroyed at once and end the
        // replacement.
        const auto outer = hook.Replace(&first);
        EXPECT_EQ(hook.Get(), &first);
        {
            const auto inner = hook.Replace(&second);
            EXPECT_EQ(hook.Get(), &second);
        }
        EXPECT_EQ(hook.Get(), &first);
    }
    EXPECT_EQ(hook.Get(), nullptr);
}

TEST(HookTest, AReplacementEndsEvenWhenItsScopeIsLeftByAnException) {
    THook<std::function<int()>> hook;
    try {
        const auto replaced = hook.Replace([] { return 7; });
        EXPECT_EQ(hook.Get()(), 7);
        throw std::runtime_error("a failed step");
    } catch (const std::runtime_error&) {
    }
    // An empty function converts to false.
    EXPECT_FALSE(hook.Get());
}

} // namespace
