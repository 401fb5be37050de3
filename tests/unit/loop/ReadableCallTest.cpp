// Read calls on the saver's own loop, over pipes: told as a read notifier is, without its event.

#include "ReadableCall.h"
#include "LoopTestSupport.h"
#include "TestPipe.h"
#include "TimerProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using looptest::Calls;
using looptest::kGuardExit;
using looptest::Pipe;
using looptest::RunLoop;
using looptest::RunTicks;

TEST(LoopReadableCall, CalledOnceWrittenAndNotWhileOff) {
    Pipe written;
    Pipe silent;
    Calls calls;
    Calls silentCalls;
    ReadableCall readable(written.Read(), &Calls::Call, &calls);
    ReadableCall silentReadable(silent.Read(), &Calls::Call, &silentCalls);
    TimerProbe ticker;
    ticker.startTimer(10, Qt::PreciseTimer);
    int ticks = 0;
    std::vector<int> calledAt;
    QEventLoop loop;
    calls.onCall = [&] {
        calledAt.push_back(ticks);
        EXPECT_EQ(written.Take(), 1);
    };
    ticker.onTimer = [&](int) {
        ++ticks;
        if (ticks == 3)
            written.Put();
        if (ticks == 6) { // off, then written: nothing until it is on again
            readable.SetEnabled(false);
            written.Put();
        }
        if (ticks == 9)
            readable.SetEnabled(true);
        if (ticks == 12)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_EQ(calledAt, (std::vector<int>{3, 9}));
    EXPECT_EQ(silentCalls.count, 0);
}

// Two pipes, each with a read call that counts its calls.
struct TwoReadCalls {
    TwoReadCalls() {
        for (int i = 0; i < 2; ++i)
            readables[i] =
                std::make_unique<ReadableCall>(pipes[i]->Read(), &Calls::Call, &calls[i]);
    }
    // Both ready in the same turn.
    void PutBoth() const {
        first.Put();
        second.Put();
    }

    Pipe first;
    Pipe second;
    std::array<Pipe*, 2> pipes{&first, &second};
    std::array<Calls, 2> calls;
    std::array<std::unique_ptr<ReadableCall>, 2> readables;
};

struct ReadSiblingCase {
    const char* name;
    bool deletes; // otherwise it turns the other one off
};

class LoopReadableCallSibling : public ::testing::TestWithParam<ReadSiblingCase> {};

TEST_P(LoopReadableCallSibling, OneTakenAwayByAnEarlierCallIsNotCalled) {
    TwoReadCalls two;
    for (int i = 0; i < 2; ++i) {
        two.calls[i].onCall = [&, i] {
            two.pipes[i]->Take();
            std::unique_ptr<ReadableCall>& other = two.readables[1 - i];
            if (GetParam().deletes)
                other.reset();
            else if (other)
                other->SetEnabled(false);
        };
    }
    two.PutBoth();
    ASSERT_TRUE(RunTicks(3));
    EXPECT_EQ(two.calls[0].count + two.calls[1].count, 1);
}

INSTANTIATE_TEST_SUITE_P(, LoopReadableCallSibling,
                         ::testing::Values(ReadSiblingCase{"TurnedOff", false},
                                           ReadSiblingCase{"Deleted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopReadableCall, DescriptorClosedUnderItIsDroppedAndTimersGoOn) {
    Pipe pipe;
    Calls calls;
    ReadableCall readable(pipe.Read(), &Calls::Call, &calls);
    pipe.Close(0);
    int turns = 0;
    QObject guard;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &guard,
                     [&] { ++turns; });
    ASSERT_TRUE(RunTicks(5));
    EXPECT_FALSE(readable.Enabled());
    EXPECT_EQ(calls.count, 0);
    // About a turn a tick; a poll that returns at once for the closed descriptor makes thousands.
    EXPECT_LT(turns, 100);
}
