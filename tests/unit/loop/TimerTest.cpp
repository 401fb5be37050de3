// Qt's timers on the saver's own loop: how often and in what order they fire, and what a handler
// may do to them.

#include "LoopTestSupport.h"
#include "TimerProbe.h"

#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using looptest::Dispatcher;
using looptest::kGuardExit;
using looptest::RunLoop;

// The loop ends after 30 ticks of the 10 ms timer, about 300 ms, in which the 30 ms timer should
// fire about ten times.
TEST(LoopTimer, TimersOfDifferentIntervalsFireInTheirRatio) {
    TimerProbe probe;
    const int fast = probe.startTimer(10, Qt::PreciseTimer);
    const int slow = probe.startTimer(30, Qt::PreciseTimer);
    int fastCount = 0;
    int slowCount = 0;
    std::vector<int> order;
    QEventLoop loop;
    probe.onTimer = [&](int id) {
        order.push_back(id);
        if (id == fast && ++fastCount == 30)
            loop.quit();
        if (id == slow)
            ++slowCount;
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), fast);
    // About ten. A busy machine drops ticks of both, bringing the counts closer; timers that
    // kept no interval of their own would fire alike.
    EXPECT_GE(slowCount, 3);
    // With 30 fast ticks counted, a slow timer firing at the same rate would come near 30 and fail
    // here.
    EXPECT_LE(slowCount, 24);
}

TEST(LoopTimer, TimersDueInOneTurnFireEarliestFirst) {
    TimerProbe probe;
    // The later one is registered first, so a loop that fired timers in the order of registration
    // would give the reverse of what is expected.
    const int later = probe.startTimer(20, Qt::PreciseTimer);
    const int earlier = probe.startTimer(5, Qt::PreciseTimer);
    // Both are due by the first turn.
    QThread::msleep(40);
    std::vector<int> order;
    QEventLoop loop;
    probe.onTimer = [&](int id) {
        // Only the first two events are looked at. Both timers repeat, so an early one sent twice
        // before the other would show up here as well.
        order.push_back(id);
        if (order.size() == 2)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_EQ(order, (std::vector<int>{earlier, later}));
}

TEST(LoopTimer, ZeroIntervalTimerFiresWithoutStarvingOthers) {
    TimerProbe probe;
    const int zero = probe.startTimer(0);
    const int ticker = probe.startTimer(10, Qt::PreciseTimer);
    int zeroCount = 0;
    int tickerCount = 0;
    QEventLoop loop;
    // The ticker ends the loop at its fifth tick, after about 50 ms. If the zero timer kept the
    // loop to itself, that tick would never come and the guard would end the run.
    probe.onTimer = [&](int id) {
        if (id == zero)
            ++zeroCount;
        if (id == ticker && ++tickerCount == 5)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    // Every turn, and the loop does not wait between ticks while it is registered.
    EXPECT_GT(zeroCount, 2 * tickerCount);
}

struct KillCase {
    const char* name;
    bool killsItself; // otherwise the handler of another timer due in the same turn kills it
};

class LoopTimerKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(LoopTimerKill, KilledTimerFiresNoMore) {
    TimerProbe probe;
    const int victim = probe.startTimer(5, Qt::PreciseTimer);
    // The separate killer is due at 1 ms and the victim at 5 ms, so the killer's handler runs
    // first, while the victim is due but not yet sent. When the victim kills itself, both names
    // hold one id.
    const int killer = GetParam().killsItself ? victim : probe.startTimer(1, Qt::PreciseTimer);
    const int ticker = probe.startTimer(10, Qt::PreciseTimer);
    // The victim and its killer are due in the same turn.
    QThread::msleep(30);
    int victimCount = 0;
    int tickerCount = 0;
    bool killed = false;
    QEventLoop loop;
    probe.onTimer = [&](int id) {
        if (id == victim)
            ++victimCount;
        // A separate killer goes on firing every millisecond; the flag keeps it from killing the
        // same id again.
        if (id == killer && !killed) {
            killed = true;
            probe.killTimer(victim);
        }
        // Five ticks of 10 ms leave the 5 ms victim ample time to fire again if it were still
        // registered.
        if (id == ticker && ++tickerCount == 5)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_TRUE(killed);
    // A timer that kills itself has counted its one event before the kill. One killed by the other
    // must not be sent at all, though it was already due.
    EXPECT_EQ(victimCount, GetParam().killsItself ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(, LoopTimerKill,
                         ::testing::Values(KillCase{"ByItself", true},
                                           KillCase{"ByAnotherDueFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopTimer, RegisteredTimersAndRemainingTimeTellWhatIsRegistered) {
    PollEventDispatcher* dispatcher = Dispatcher();
    ASSERT_NE(dispatcher, nullptr);
    TimerProbe probe;
    TimerProbe other;
    const int coarse = probe.startTimer(2000, Qt::CoarseTimer);
    const int precise = probe.startTimer(4000, Qt::PreciseTimer);
    // Belongs to another object, so it must not appear in the list for probe, nor go when one of
    // probe's timers is killed.
    const int others = other.startTimer(3000);
    QThread::msleep(50);

    const auto timers = dispatcher->registeredTimers(&probe);
    ASSERT_EQ(timers.size(), 2);
    for (const auto& info : timers) {
        // Matched by id, as the order of the list is not part of what is tested.
        ASSERT_TRUE(info.timerId == coarse || info.timerId == precise);
        EXPECT_EQ(info.interval, info.timerId == coarse ? 2000 : 4000);
        EXPECT_EQ(info.timerType, info.timerId == coarse ? Qt::CoarseTimer : Qt::PreciseTimer);
    }
    // Counted from when each was started: at least the time slept has gone.
    const int coarseLeft = dispatcher->remainingTime(coarse);
    const int preciseLeft = dispatcher->remainingTime(precise);
    EXPECT_GE(coarseLeft, 0);
    // No allowance for the coarse type: after 50 ms of sleep at most 1950 ms may be left.
    EXPECT_LE(coarseLeft, 2000 - 50);
    EXPECT_GT(preciseLeft, coarseLeft);
    EXPECT_LE(preciseLeft, 4000 - 50);

    probe.killTimer(coarse);
    // -1 tells an unregistered timer from an overdue one, for which Qt gives 0.
    EXPECT_EQ(dispatcher->remainingTime(coarse), -1);
    const auto left = dispatcher->registeredTimers(&probe);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.front().timerId, precise);
    EXPECT_EQ(dispatcher->registeredTimers(&other).size(), 1);
    EXPECT_EQ(dispatcher->registeredTimers(&other).front().timerId, others);
}

TEST(LoopTimer, TimerRunningANestedLoopIsNotSentAgainUntilItReturns) {
    TimerProbe probe;
    const int outer = probe.startTimer(5, Qt::PreciseTimer);
    const int inner = probe.startTimer(10, Qt::PreciseTimer);
    int outerCount = 0;
    int innerCount = 0;
    int reentered = 0;
    int innerDuringNested = 0;
    bool inOuter = false;
    QEventLoop loop;
    QEventLoop nested;
    probe.onTimer = [&](int id) {
        if (id == inner) {
            ++innerCount;
            // The inner timer must go on firing inside the nested loop, since its fifth tick there
            // is what ends that loop. That takes about 50 ms, some ten periods of the outer timer.
            if (inOuter && ++innerDuringNested == 5)
                nested.quit();
            return;
        }
        if (id != outer)
            return;
        // Reached only if the outer timer is sent again while its first handler is still in the
        // nested loop.
        if (inOuter) {
            ++reentered;
            return;
        }
        if (++outerCount == 1) {
            inOuter = true;
            // The result is not looked at: a nested loop ended by the guard shows below as fewer
            // than five inner ticks.
            RunLoop(nested);
            inOuter = false;
        } else if (outerCount == 3) {
            // The third call ends the main loop, so the outer timer has to resume once its first
            // handler has returned.
            loop.quit();
        }
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(innerDuringNested, 5);
    EXPECT_EQ(outerCount, 3);
}
