// Posted events and wake-ups on the saver's own loop: what another thread or a handler posts
// runs while the loop waits on nothing else, and deferred deletions are carried out.

#include "LoopTestSupport.h"
#include "TimerProbe.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using looptest::kGuardExit;
using looptest::RunLoop;

namespace {

constexpr int kCallRan = 7;

// Runs `post` while the loop waits with no timer but the guard's, from `fromThread` or from a
// handler on the main thread, and returns the loop's exit code.
int RunWhilePosting(bool fromThread, const std::function<void(QEventLoop&)>& post) {
    QEventLoop loop;
    std::thread poster;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (fromThread)
            poster = std::thread([&] {
                QThread::msleep(20);
                post(loop);
            });
        else
            post(loop);
    });
    start.start(5);
    const int code = RunLoop(loop);
    if (poster.joinable())
        poster.join();
    return code;
}

struct ThreadCase {
    const char* name;
    bool fromThread;
};

const auto kThreadCases =
    ::testing::Values(ThreadCase{"FromMainThread", false}, ThreadCase{"FromAnotherThread", true});
const auto kThreadCaseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace

class LoopQueuedCall : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(LoopQueuedCall, RunsWhileTheLoopWaitsOnNothingElse) {
    QObject receiver;
    const int code = RunWhilePosting(GetParam().fromThread, [&receiver](QEventLoop& loop) {
        QMetaObject::invokeMethod(
            &receiver, [&loop] { loop.exit(kCallRan); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(code, kCallRan);
}

INSTANTIATE_TEST_SUITE_P(, LoopQueuedCall, kThreadCases, kThreadCaseName);

TEST(LoopExit, ExitOrQuitFromAnotherThreadEndsAWaitingLoop) {
    EXPECT_EQ(RunWhilePosting(true, [](QEventLoop& loop) { loop.exit(kCallRan); }), kCallRan);
    EXPECT_EQ(RunWhilePosting(true, [](QEventLoop& loop) { loop.quit(); }), 0);
}

namespace {

// Where the handler of a tick calls deleteLater, and what it runs after that.
enum class Deletion {
    InHandler,              // and returns
    BeforeNestedExec,       // then runs a QEventLoop of its own
    BeforeNestedProcessing, // then runs processEvents itself until a few ticks have gone
    InNestedHandler,        // in a tick handled inside the handler's own QEventLoop
};

struct DeletionCase {
    const char* name;
    Deletion where;
};

} // namespace

class LoopDeferredDelete : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(LoopDeferredDelete, IsCarriedOut) {
    QPointer<QObject> doomed = new QObject;
    TimerProbe probe;
    const int handler = probe.startTimer(5, Qt::PreciseTimer);
    const int ticker = probe.startTimer(10, Qt::PreciseTimer);
    int ticks = 0;
    bool handled = false;
    bool nestedRuns = false;
    QEventLoop loop;
    QEventLoop nested;
    QObject::connect(doomed, &QObject::destroyed, &loop, [&loop] { loop.quit(); });
    probe.onTimer = [&](int id) {
        if (id == ticker) {
            ++ticks;
            if (GetParam().where == Deletion::InNestedHandler && ticks == 1 && doomed)
                doomed->deleteLater();
            // Only a loop that runs is told to quit: that would wake the outer one too.
            if (ticks == 3 && nestedRuns)
                nested.quit();
            return;
        }
        if (id != handler || handled)
            return;
        handled = true;
        probe.killTimer(handler);
        switch (GetParam().where) {
        case Deletion::InHandler:
            doomed->deleteLater();
            break;
        case Deletion::BeforeNestedExec:
            doomed->deleteLater();
            nestedRuns = true;
            RunLoop(nested);
            break;
        case Deletion::BeforeNestedProcessing:
            doomed->deleteLater();
            while (ticks < 3)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            break;
        case Deletion::InNestedHandler:
            nestedRuns = true;
            RunLoop(nested);
            break;
        }
    };
    // Only the object's end quits the loop; the ticks going on after it do not wake it for that.
    ASSERT_NE(RunLoop(loop), kGuardExit);
    EXPECT_TRUE(doomed.isNull());
    delete doomed;
}

INSTANTIATE_TEST_SUITE_P(
    , LoopDeferredDelete,
    ::testing::Values(DeletionCase{"InHandler", Deletion::InHandler},
                      DeletionCase{"BeforeNestedExec", Deletion::BeforeNestedExec},
                      DeletionCase{"BeforeNestedProcessing", Deletion::BeforeNestedProcessing},
                      DeletionCase{"InNestedHandler", Deletion::InNestedHandler}),
    [](const auto& info) { return std::string(info.param.name); });
