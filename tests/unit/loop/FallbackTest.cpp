// RepeatingTimer, BeforeWaitHook and ReadableCall where the saver's own loop does not run: on a
// Qt timer, Qt's aboutToBlock and a socket notifier, and a timer and a read call left over from
// an own loop that has gone.

#include "BeforeWaitHook.h"
#include "LoopTestSupport.h"
#include "ReadableCall.h"
#include "RepeatingTimer.h"
#include "TestPipe.h"

#include <QAbstractEventDispatcher>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using looptest::Calls;
using looptest::kGuardExit;
using looptest::Pipe;
using looptest::RunLoop;

namespace {

// Runs Qt's loop until `calls` has had `count` calls.
void RunUntil(Calls& calls, int count) {
    QEventLoop loop;
    calls.onCall = [&] {
        if (calls.count == count)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    calls.onCall = nullptr;
}

} // namespace

TEST(LoopFallback, RepeatingTimerRunsOnAQtTimerUntilStopped) {
    ASSERT_EQ(PollEventDispatcher::Running(), nullptr);
    Calls calls;
    Calls ticks;
    RepeatingTimer timer(&Calls::Call, &calls);
    RepeatingTimer ticker(&Calls::Call, &ticks);
    timer.Start(5);
    EXPECT_TRUE(timer.Active());
    EXPECT_EQ(QAbstractEventDispatcher::instance()->registeredTimers(&timer).size(), 1);
    RunUntil(calls, 3);
    timer.Stop();
    EXPECT_FALSE(timer.Active());
    ticker.Start(10);
    RunUntil(ticks, 4);
    EXPECT_EQ(calls.count, 3);
}

TEST(LoopFallback, BeforeWaitHookRunsOnAboutToBlockUntilStopped) {
    Calls calls;
    auto hook = std::make_unique<BeforeWaitHook>(&Calls::Call, &calls);
    Calls ticks;
    RepeatingTimer ticker(&Calls::Call, &ticks);
    ticker.Start(10);
    RunUntil(ticks, 2);
    // The loop waited for each tick.
    EXPECT_GE(calls.count, 2);
    hook->Stop();
    const int stoppedAt = calls.count;
    RunUntil(ticks, 4);
    EXPECT_EQ(calls.count, stoppedAt);
    hook.reset();
    RunUntil(ticks, 5);
    EXPECT_EQ(calls.count, stoppedAt);
}

// An own loop made and gone again while Qt's runs: the timer started on it must not reach back
// into it, and starts afresh on Qt's.
TEST(LoopFallback, RepeatingTimerOutlivesTheOwnLoopItStartedOn) {
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    auto own = std::make_unique<PollEventDispatcher>();
    ASSERT_EQ(PollEventDispatcher::Running(), own.get());
    timer.Start(5);
    EXPECT_TRUE(timer.Active());
    own.reset();
    ASSERT_EQ(PollEventDispatcher::Running(), nullptr);
    timer.Stop();
    EXPECT_FALSE(timer.Active());
    timer.Start(5);
    RunUntil(calls, 2);
}

TEST(LoopFallback, ReadableCallRunsOnANotifierUntilTurnedOff) {
    Pipe pipe;
    Calls calls;
    Calls ticks;
    ReadableCall readable(pipe.Read(), &Calls::Call, &calls);
    RepeatingTimer ticker(&Calls::Call, &ticks);
    ticker.Start(10);
    pipe.Put();
    QEventLoop loop;
    calls.onCall = [&] {
        EXPECT_EQ(pipe.Take(), 1);
        loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    calls.onCall = nullptr;
    readable.SetEnabled(false);
    pipe.Put();
    RunUntil(ticks, ticks.count + 3);
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(readable.Enabled());
}

// Made on an own loop that then went: turned off and on, it neither reaches back into it nor
// starts on Qt's (it was made for the loop that has gone).
TEST(LoopFallback, ReadableCallOutlivesTheOwnLoopItWasMadeOn) {
    Pipe pipe;
    Calls calls;
    auto own = std::make_unique<PollEventDispatcher>();
    ReadableCall readable(pipe.Read(), &Calls::Call, &calls);
    own.reset();
    readable.SetEnabled(false);
    readable.SetEnabled(true);
    pipe.Put();
    Calls ticks;
    RepeatingTimer ticker(&Calls::Call, &ticks);
    ticker.Start(5);
    RunUntil(ticks, 3);
    EXPECT_EQ(calls.count, 0);
}
