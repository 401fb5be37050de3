// BeforeWaitHook on the saver's own loop: called before each wait and never after it stopped.

#include "BeforeWaitHook.h"
#include "LoopTestSupport.h"

#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

using looptest::Dispatcher;
using looptest::kGuardExit;
using looptest::RunLoop;

namespace {

struct Counter {
    int count = 0;
    BeforeWaitHook* stopOnCall = nullptr;
    static void Call(void* context) {
        auto* self = static_cast<Counter*>(context);
        ++self->count;
        if (self->stopOnCall)
            self->stopOnCall->Stop();
    }
};

// One turn that may wait, ended at once by a wake-up made beforehand.
void WaitOnce() {
    Dispatcher()->wakeUp();
    Dispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

TEST(LoopBeforeWaitHook, CalledBeforeEachWaitOnly) {
    Counter counter;
    BeforeWaitHook hook(&Counter::Call, &counter);
    WaitOnce();
    WaitOnce();
    EXPECT_EQ(counter.count, 2);
    // A turn that does not wait.
    Dispatcher()->processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(counter.count, 2);
}

struct EndCase {
    const char* name;
    bool destroys; // otherwise Stop()
};

class LoopBeforeWaitHookEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LoopBeforeWaitHookEnd, NotCalledOnceEnded) {
    Counter counter;
    Counter other;
    auto hook = std::make_unique<BeforeWaitHook>(&Counter::Call, &counter);
    BeforeWaitHook otherHook(&Counter::Call, &other);
    WaitOnce();
    ASSERT_EQ(counter.count, 1);
    if (GetParam().destroys)
        hook.reset();
    else
        hook->Stop();
    WaitOnce();
    EXPECT_EQ(counter.count, 1);
    // The other hook goes on.
    EXPECT_EQ(other.count, 2);
}

INSTANTIATE_TEST_SUITE_P(, LoopBeforeWaitHookEnd,
                         ::testing::Values(EndCase{"Stopped", false}, EndCase{"Destroyed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopBeforeWaitHook, HookThatStopsItselfLeavesTheNextOneCalled) {
    Counter first;
    Counter second;
    BeforeWaitHook firstHook(&Counter::Call, &first);
    BeforeWaitHook secondHook(&Counter::Call, &second);
    first.stopOnCall = &firstHook;
    WaitOnce();
    WaitOnce();
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 2);
}

// What a hook does before the wait, as a back end flushing its connection, is seen by that
// wait: the byte it writes wakes the loop, where nothing else would.
TEST(LoopBeforeWaitHook, WaitHearsWhatTheHookDid) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Writer {
        int fd;
        bool written = false;
        static void Call(void* context) {
            auto* self = static_cast<Writer*>(context);
            if (!self->written)
                self->written = write(self->fd, "x", 1) == 1;
        }
    } writer{fds[1]};
    QEventLoop loop;
    {
        QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            notifier.setEnabled(false);
            loop.quit();
        });
        BeforeWaitHook hook(&Writer::Call, &writer);
        EXPECT_NE(RunLoop(loop), kGuardExit);
    }
    EXPECT_TRUE(writer.written);
    close(fds[0]);
    close(fds[1]);
}
