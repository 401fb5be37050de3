// Socket notifiers on the saver's own loop, over pipes.

#include "LoopTestSupport.h"
#include "TestPipe.h"
#include "TimerProbe.h"

#include <QPointer>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <array>
#include <string>

using looptest::kGuardExit;
using looptest::Pipe;
using looptest::RunLoop;
using looptest::RunTicks;

TEST(LoopNotifier, ReadEndFiresOnlyOnceWritten) {
    Pipe written;
    Pipe silent;
    // Both notifiers are watched in the same turns, so the silent pipe shows that a byte in one
    // doesn't set off the other.
    QSocketNotifier notifier(written.Read(), QSocketNotifier::Read);
    QSocketNotifier silentNotifier(silent.Read(), QSocketNotifier::Read);
    TimerProbe ticker;
    ticker.startTimer(10, Qt::PreciseTimer);
    int ticks = 0;
    int writtenAt = -1;
    std::vector<int> activatedAt;
    int silentActivated = 0;
    QEventLoop loop;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        activatedAt.push_back(ticks);
        // The byte has to be read here: while it stays in the pipe the descriptor is still
        // readable, and the notifier would fire again in the turns that follow.
        EXPECT_EQ(written.Take(), 1);
    });
    QObject::connect(&silentNotifier, &QSocketNotifier::activated, [&] { ++silentActivated; });
    ticker.onTimer = [&](int) {
        ++ticks;
        // The write comes at tick 3 and the loop ends at tick 8. An early activation would record
        // a smaller number, a late one 4 or more, and a repeated one a second entry.
        if (ticks == 3) {
            writtenAt = ticks;
            written.Put();
        }
        if (ticks == 8)
            loop.quit();
    };
    ASSERT_NE(RunLoop(loop), kGuardExit);
    // Once, in the turn after the write, and not again once the byte was read.
    EXPECT_EQ(activatedAt, std::vector<int>{writtenAt});
    EXPECT_EQ(silentActivated, 0);
}

struct SiblingCase {
    const char* name;
    bool deletes; // otherwise it disables the other notifier
};

class LoopNotifierSibling : public ::testing::TestWithParam<SiblingCase> {};

// Two notifiers are ready in one turn, and the handler that runs first disables or deletes the
// other. The loop must look again before it delivers the second event, or it would call a disabled
// notifier or reach into a deleted one.
TEST_P(LoopNotifierSibling, NotifierTakenAwayByAnEarlierHandlerGetsNoEvent) {
    Pipe first;
    Pipe second;
    std::array<Pipe*, 2> pipes{&first, &second};
    // A QPointer turns null when its object is deleted, which lets the handler and the checks
    // below see that a notifier has gone.
    std::array<QPointer<QSocketNotifier>, 2> notifiers;
    std::array<int, 2> fired{0, 0};
    for (int i = 0; i < 2; ++i)
        notifiers[i] = new QSocketNotifier(pipes[i]->Read(), QSocketNotifier::Read);
    for (int i = 0; i < 2; ++i) {
        QObject::connect(notifiers[i], &QSocketNotifier::activated, [&, i] {
            ++fired[i];
            pipes[i]->Take();
            QSocketNotifier* other = notifiers[1 - i];
            if (!other)
                return;
            if (GetParam().deletes)
                delete other;
            else
                other->setEnabled(false);
        });
    }
    // Both ready in the same turn.
    first.Put();
    second.Put();
    ASSERT_TRUE(RunTicks(3));
    // The order of the two isn't fixed by the test, so it asks for one call in all, not for a
    // certain notifier.
    EXPECT_EQ(fired[0] + fired[1], 1);
    EXPECT_EQ(notifiers[0].isNull() || notifiers[1].isNull(), GetParam().deletes);
    // The deleted notifier's pointer is null by now, and deleting null does nothing.
    for (QSocketNotifier* n : notifiers)
        delete n;
}

INSTANTIATE_TEST_SUITE_P(, LoopNotifierSibling,
                         ::testing::Values(SiblingCase{"Disabled", false},
                                           SiblingCase{"Deleted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopNotifier, DescriptorClosedUnderItsNotifierIsDroppedAndTimersGoOn) {
    Pipe pipe;
    QSocketNotifier notifier(pipe.Read(), QSocketNotifier::Read);
    int activated = 0;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] { ++activated; });
    // Closes the read end while the notifier is still enabled, so the loop goes on to poll a
    // descriptor that is no longer open.
    pipe.Close(0);
    int turns = 0;
    // The dispatcher outlives this test. With the notifier as context the connection ends with it,
    // and the lambda can't be called later with a reference to a counter that has gone.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     &notifier, [&] { ++turns; });
    ASSERT_TRUE(RunTicks(5));
    EXPECT_FALSE(notifier.isEnabled());
    EXPECT_EQ(activated, 0);
    // About a turn a tick; a poll that returns at once for the closed descriptor makes thousands.
    EXPECT_LT(turns, 100);
}
