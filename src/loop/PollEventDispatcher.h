#pragma once
// The main thread's event loop for a saver that draws on a connection of its own and shows no
// window of Qt's: one ppoll over the socket notifiers, the earliest timer and a wake-up
// descriptor, then the timers that are due. Qt's own loop does the same through several layers
// (its window-system queue, timer lists sorted for every kind of timer, a poll set built afresh
// at each turn); over hours of one wake-up per tick, the saver pays only for what it uses.
// Install it before the application object is made (QCoreApplication::setEventDispatcher); Qt
// then owns it.

#include <QAbstractEventDispatcher>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <vector>

class QSocketNotifier;

class PollEventDispatcher final : public QAbstractEventDispatcher {
public:
    using Clock = std::chrono::steady_clock;
    // What the loop calls straight, without an event or a signal in between: a tick wakes the
    // saver five times a second for hours, and every layer it passes on the way is memory a
    // cold wake-up has to fetch again.
    using Call = void (*)(void* context);

    PollEventDispatcher();
    ~PollEventDispatcher() override;

    // The main thread's, while it is this one; null while Qt's own loop runs.
    static PollEventDispatcher* Running();

    // A repeating timer that calls `call` itself; its id is never one of Qt's timers', and
    // unregisterTimer stops it.
    int StartCallTimer(qint64 intervalMs, Call call, void* context);
    // Called each time the loop is about to wait, before aboutToBlock is emitted.
    void AddBeforeWait(Call call, void* context);
    void RemoveBeforeWait(void* context);
    // Called when `fd` is readable or hung up, as a read notifier is told; `context` names it.
    void AddReadCall(int fd, Call call, void* context);
    void RemoveReadCall(void* context);
    // False too once the loop has dropped it for a descriptor closed under it.
    bool HasReadCall(const void* context) const;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                       QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;

    // From any thread.
    void wakeUp() override;
    void interrupt() override;

    // Whether the wake-up descriptor could be made; without it no other thread can wake the loop.
    bool Usable() const { return wake_ >= 0; }

protected:
    // Who listens to awake and aboutToBlock, noted here: the loop emits neither for no one.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    struct Timer {
        int id;
        qint64 intervalMs;
        Qt::TimerType type;
        QObject* object;
        Clock::time_point due;
        bool running = false; // its event is being handled: not sent again until it returns
        Call call = nullptr;  // called instead of an event sent to `object`
        void* context = nullptr;
    };

    struct Hook {
        Call call;
        void* context;
    };

    // A socket notifier, or a read call (notifier null).
    struct Notifier {
        QSocketNotifier* notifier;
        short events;
        int fd;
        Call call = nullptr;
        void* context = nullptr;
    };
    // One that was ready, not yet told.
    struct Pending {
        QSocketNotifier* notifier;
        Call call;
        void* context;
        bool operator==(const Pending&) const = default;
    };

    // When the earliest timer is due; max() without one.
    Clock::time_point NextDue() const;
    void RebuildPollSet();
    int ActivateNotifiers();
    int ActivateTimers();
    void DrainWakeUps();
    Timer* FindTimer(int id);

    void AskListeners();
    void RunBeforeWait();
    bool Leave(bool handled); // the end of a processEvents call

    int wake_ = -1; // an eventfd
    // Whether the posted events are to be sent: at the start, after a wake-up, and after a loop
    // run inside a handler, whose events (a deferred deletion) may have waited for this one.
    bool postsPending_ = true;
    int depth_ = 0;       // of processEvents calls, a handler's own loop inside another
    int nextCallId_ = -1; // Qt's timer ids are positive
    std::vector<Hook> beforeWait_;
    // Of RunBeforeWait calls; while one runs, a removed hook only loses its call.
    int hooksRunning_ = 0;
    // Set from any thread as connections come and go; the loop asks Qt afresh before it emits.
    std::atomic<bool> listenersChanged_{true};
    bool awakeHeard_ = false;
    bool aboutToBlockHeard_ = false;
    std::atomic<bool> interrupted_{false};
    std::vector<Notifier> notifiers_;
    std::vector<pollfd> pollSet_; // the notifiers' descriptors, then the wake-up's
    bool pollSetStale_ = true;
    bool pollFailureTold_ = false;
    std::vector<Pending> pending_;
    std::vector<Timer> timers_;
};
