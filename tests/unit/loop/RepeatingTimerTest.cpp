// RepeatingTimer on the saver's own loop, where it is one of the loop's call timers.

#include "RepeatingTimer.h"
#include "LoopTestSupport.h"
#include "TimerProbe.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using looptest::Calls;
using looptest::Dispatcher;
using looptest::kGuardExit;
using looptest::RunLoop;
using looptest::RunTicks;

namespace {} // namespace

// The timer is a QObject, so Qt would list it here if it ran by startTimer; the empty list shows
// that the loop keeps it apart from Qt's own timers.
TEST(LoopRepeatingTimer, IsACallTimerOfTheRunningLoop) {
    ASSERT_EQ(PollEventDispatcher::Running(), Dispatcher());
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    timer.Start(10);
    EXPECT_TRUE(Dispatcher()->registeredTimers(&timer).isEmpty());
}

TEST(LoopRepeatingTimer, CallsRepeatedlyUntilStopped) {
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    EXPECT_FALSE(timer.Active());
    timer.Start(5);
    EXPECT_TRUE(timer.Active());
    QEventLoop loop;
    // The fourth call ends the loop, so the count stands at 4 when Stop is called.
    calls.onCall = [&] {
        if (calls.count == 4)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    timer.Stop();
    EXPECT_FALSE(timer.Active());
    // About 40 ms, some eight periods of 5 ms: a timer still running would push the count past 4.
    ASSERT_TRUE(RunTicks(4));
    EXPECT_EQ(calls.count, 4);
}

TEST(LoopRepeatingTimer, StartAgainBeginsThePeriodAfresh) {
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    timer.Start(600);
    // The two sleeps add up to 700 ms since the first start but only 350 ms since the second. No
    // events are handled until both are over.
    QThread::msleep(350);
    timer.Start(600);
    QThread::msleep(350);
    // Past the first period, short of the second.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.count, 0);
    EXPECT_TRUE(timer.Active());
}

TEST(LoopRepeatingTimer, HandlerThatStopsItsTimerGetsNoMoreCalls) {
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    calls.onCall = [&] { timer.Stop(); };
    timer.Start(5);
    ASSERT_TRUE(RunTicks(5));
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(timer.Active());
}

TEST(LoopRepeatingTimer, HandlerRunningANestedLoopIsNotCalledAgainUntilItReturns) {
    Calls calls;
    RepeatingTimer timer(&Calls::Call, &calls);
    bool inCall = false;
    int reentered = 0;
    QEventLoop loop;
    calls.onCall = [&] {
        // Reached only when the timer calls again while its first call is still on the stack.
        if (inCall) {
            ++reentered;
            return;
        }
        if (calls.count == 1) {
            inCall = true;
            // The nested loop runs for about 40 ms, so the 5 ms timer falls due several times
            // during this call.
            EXPECT_TRUE(RunTicks(4));
            inCall = false;
        } else if (calls.count == 3) {
            // The third call can come only if the timer goes on after the nested loop has
            // returned.
            loop.quit();
        }
    };
    timer.Start(5);
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(calls.count, 3);
}
