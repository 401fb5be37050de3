// What holds for a read notifier and a read call alike on the saver's own loop, over pipes.

#include "LoopTestSupport.h"
#include "ReadWaiters.h"
#include "TestPipe.h"
#include "TimerProbe.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <array>
#include <memory>

using looptest::kGuardExit;
using looptest::Pipe;
using looptest::ReadWaiterKinds;
using looptest::ReadWaiterName;
using looptest::RunLoop;
using looptest::RunTicks;

template <typename Waiter> class LoopReadWaiter : public ::testing::Test {};

TYPED_TEST_SUITE(LoopReadWaiter, ReadWaiterKinds, ReadWaiterName);

TYPED_TEST(LoopReadWaiter, HangUpIsHeard) {
    Pipe pipe;
    bool end = false;
    std::unique_ptr<TypeParam> waiter;
    QEventLoop loop;
    waiter = std::make_unique<TypeParam>(pipe.Read(), [&] {
        end = pipe.Take() == 0;
        waiter->SetEnabled(false);
        loop.quit();
    });
    pipe.Close(1);
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_TRUE(end);
}

// The first one's handler runs a loop of its own while the second still waits: the second is
// told once, however many turns see its descriptor ready before it reads.
TYPED_TEST(LoopReadWaiter, OneWaitingWhileAnotherRunsItsOwnLoopIsToldOnce) {
    Pipe first;
    Pipe second;
    std::array<Pipe*, 2> pipes{&first, &second};
    std::array<std::unique_ptr<TypeParam>, 2> waiters;
    std::array<int, 2> told{0, 0};
    int nothingToRead = 0;
    bool nested = false;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(fcntl(pipes[i]->Read(), F_SETFL, O_NONBLOCK), 0);
        waiters[i] = std::make_unique<TypeParam>(pipes[i]->Read(), [&, i] {
            ++told[i];
            if (pipes[i]->Take() != 1)
                ++nothingToRead;
            if (nested)
                return;
            nested = true;
            // A few turns of a loop of its own, before this handler returns.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
        });
    }
    first.Put();
    second.Put();
    ASSERT_TRUE(RunTicks(3));
    EXPECT_EQ(told, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(nothingToRead, 0);
}
