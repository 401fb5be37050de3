#pragma once
// Runs the loop under test until a handler ends it, with a guard so that a broken loop fails the
// test instead of hanging it.

#include "PollEventDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace looptest {

// Generous: the tests end far sooner, and the machine may be busy.
constexpr int kGuardMs = 5000;
constexpr int kGuardExit = -1;

// The exit code of the loop: kGuardExit when the guard ended it.
inline int RunLoop(QEventLoop& loop, int guardMs = kGuardMs) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(kGuardExit); });
    guard.start(guardMs);
    return loop.exec();
}

// What a RepeatingTimer or a BeforeWaitHook calls, counted.
struct Calls {
    std::function<void()> onCall;
    int count = 0;
    static void Call(void* context) {
        auto* self = static_cast<Calls*>(context);
        ++self->count;
        if (self->onCall)
            self->onCall();
    }
};

inline PollEventDispatcher* Dispatcher() {
    return dynamic_cast<PollEventDispatcher*>(QAbstractEventDispatcher::instance());
}

} // namespace looptest
