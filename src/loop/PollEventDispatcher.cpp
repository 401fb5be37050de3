#include "PollEventDispatcher.h"

#include "ProgramInfo.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QVarLengthArray>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

using Clock = PollEventDispatcher::Clock;

constexpr Clock::time_point kNoTimer = Clock::time_point::max();

PollEventDispatcher* running = nullptr;
// Timers due in one turn, kept off the heap: the saver has a handful.
constexpr int kTimersOnStack = 8;

short PollEventsOf(QSocketNotifier::Type type) {
    switch (type) {
    case QSocketNotifier::Read:
        return POLLIN;
    case QSocketNotifier::Write:
        return POLLOUT;
    case QSocketNotifier::Exception:
        return POLLPRI;
    }
    return 0;
}

// A hang-up or an error is heard by every kind of notifier: a reader then sees the end, a
// writer its error, as in Qt's own loop.
bool Hears(short events, short revents) {
    return (revents & (events | POLLHUP | POLLERR)) != 0;
}

timespec TimespecOf(Clock::duration wait) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

Clock::duration IntervalOf(qint64 intervalMs) {
    return std::chrono::milliseconds(intervalMs);
}

} // namespace

PollEventDispatcher::PollEventDispatcher() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wake_ < 0)
        std::fprintf(stderr, "%s: no wake-up descriptor for the event loop: %s\n", kProgramName,
                     std::strerror(errno));
    else
        running = this;
}

PollEventDispatcher::~PollEventDispatcher() {
    if (running == this)
        running = nullptr;
    if (wake_ >= 0)
        close(wake_);
}

PollEventDispatcher* PollEventDispatcher::Running() {
    return running;
}

int PollEventDispatcher::StartCallTimer(qint64 intervalMs, Call call, void* context) {
    const int id = nextCallId_--;
    Timer timer{id, intervalMs, Qt::PreciseTimer, nullptr, Clock::now() + IntervalOf(intervalMs)};
    timer.call = call;
    timer.context = context;
    timers_.push_back(timer);
    return id;
}

void PollEventDispatcher::AddBeforeWait(Call call, void* context) {
    beforeWait_.push_back({call, context});
}

void PollEventDispatcher::RemoveBeforeWait(void* context) {
    for (Hook& h : beforeWait_)
        if (h.context == context)
            h.call = nullptr;
    // While the hooks run, erasing one would move the next onto the index just called.
    if (hooksRunning_ == 0)
        std::erase_if(beforeWait_, [](const Hook& h) { return !h.call; });
}

bool PollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
    interrupted_.store(false, std::memory_order_relaxed);
    ++depth_;
    AskListeners();
    if (awakeHeard_)
        emit awake();
    // Every post writes the wake-up descriptor, so one that comes after this ends the wait
    // below at once, and the next turn sends it.
    if (postsPending_) {
        postsPending_ = false;
        QCoreApplication::sendPostedEvents();
    }

    const bool withTimers = !(flags & QEventLoop::X11ExcludeTimers);
    const bool withNotifiers = !(flags & QEventLoop::ExcludeSocketNotifiers);
    const bool mayWait =
        (flags & QEventLoop::WaitForMoreEvents) && !interrupted_.load(std::memory_order_relaxed);
    if (mayWait) {
        RunBeforeWait();
        AskListeners();
        if (aboutToBlockHeard_)
            emit aboutToBlock();
    }
    if (interrupted_.load(std::memory_order_relaxed))
        return Leave(false);

    timespec wait{};
    const timespec* timeout = &wait; // not waiting at all
    if (mayWait) {
        const Clock::time_point due = withTimers ? NextDue() : kNoTimer;
        if (due == kNoTimer)
            timeout = nullptr; // until a descriptor is ready
        else
            wait = TimespecOf(std::max(Clock::duration::zero(), due - Clock::now()));
    }

    if (pollSetStale_)
        RebuildPollSet();
    // The wake-up descriptor is last, so without the notifiers it is polled alone.
    pollfd* first = withNotifiers ? pollSet_.data() : &pollSet_.back();
    const nfds_t count = withNotifiers ? pollSet_.size() : 1;
    const int ready = ppoll(first, count, timeout, nullptr);
    int handled = 0;
    if (ready < 0 && errno != EINTR && !pollFailureTold_) {
        pollFailureTold_ = true; // once: the loop goes on with its timers
        std::fprintf(stderr, "%s: the event loop's poll failed: %s\n", kProgramName,
                     std::strerror(errno));
    }
    if (ready > 0) {
        if (pollSet_.back().revents & POLLIN) {
            DrainWakeUps();
            postsPending_ = true;
            ++handled;
        }
        if (withNotifiers)
            handled += ActivateNotifiers();
    }
    if (withTimers)
        handled += ActivateTimers();
    return Leave(handled > 0);
}

bool PollEventDispatcher::Leave(bool handled) {
    if (--depth_ > 0)
        postsPending_ = true; // for the loop this one ran inside
    return handled;
}

// Not counted here: one disconnectNotify may stand for several connections (all those to one
// receiver, with an invalid method), and these may run under Qt's own lock, where asking Qt is
// not allowed.
void PollEventDispatcher::connectNotify(const QMetaMethod&) {
    listenersChanged_.store(true);
}

void PollEventDispatcher::disconnectNotify(const QMetaMethod&) {
    listenersChanged_.store(true);
}

void PollEventDispatcher::AskListeners() {
    static const QMetaMethod awakeSignal = QMetaMethod::fromSignal(&PollEventDispatcher::awake);
    static const QMetaMethod aboutToBlockSignal =
        QMetaMethod::fromSignal(&PollEventDispatcher::aboutToBlock);
    if (!listenersChanged_.exchange(false))
        return;
    awakeHeard_ = isSignalConnected(awakeSignal);
    aboutToBlockHeard_ = isSignalConnected(aboutToBlockSignal);
}

void PollEventDispatcher::RunBeforeWait() {
    // By index: a hook may add or remove one.
    ++hooksRunning_;
    for (std::size_t i = 0; i < beforeWait_.size(); ++i)
        if (const Hook hook = beforeWait_[i]; hook.call)
            hook.call(hook.context);
    if (--hooksRunning_ == 0)
        std::erase_if(beforeWait_, [](const Hook& h) { return !h.call; });
}

void PollEventDispatcher::AddReadCall(int fd, Call call, void* context) {
    notifiers_.push_back({nullptr, POLLIN, fd, call, context});
    pollSetStale_ = true;
}

void PollEventDispatcher::RemoveReadCall(void* context) {
    const auto isIt = [context](const auto& n) { return !n.notifier && n.context == context; };
    std::erase_if(notifiers_, isIt);
    std::erase_if(pending_, isIt);
    pollSetStale_ = true;
}

bool PollEventDispatcher::HasReadCall(const void* context) const {
    return std::any_of(notifiers_.begin(), notifiers_.end(), [context](const Notifier& n) {
        return !n.notifier && n.context == context;
    });
}

void PollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
    notifiers_.push_back(
        {notifier, PollEventsOf(notifier->type()), static_cast<int>(notifier->socket())});
    pollSetStale_ = true;
}

void PollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
    const auto isIt = [notifier](const auto& n) { return n.notifier == notifier; };
    std::erase_if(notifiers_, isIt);
    std::erase_if(pending_, isIt);
    pollSetStale_ = true;
}

void PollEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                        QObject* object) {
    timers_.push_back({timerId, interval, timerType, object, Clock::now() + IntervalOf(interval)});
}

bool PollEventDispatcher::unregisterTimer(int timerId) {
    return std::erase_if(timers_, [timerId](const Timer& t) { return t.id == timerId; }) > 0;
}

bool PollEventDispatcher::unregisterTimers(QObject* object) {
    return std::erase_if(timers_, [object](const Timer& t) { return t.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo>
PollEventDispatcher::registeredTimers(QObject* object) const {
    QList<TimerInfo> found;
    for (const Timer& t : timers_)
        if (t.object == object)
            found.append(TimerInfo(t.id, static_cast<int>(t.intervalMs), t.type));
    return found;
}

int PollEventDispatcher::remainingTime(int timerId) {
    const Timer* t = FindTimer(timerId);
    if (!t)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(t->due - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void PollEventDispatcher::wakeUp() {
    if (wake_ < 0)
        return;
    const std::uint64_t one = 1;
    // Only a counter at its very top refuses, and then the loop is woken already.
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void PollEventDispatcher::interrupt() {
    interrupted_.store(true, std::memory_order_relaxed);
    wakeUp();
}

Clock::time_point PollEventDispatcher::NextDue() const {
    Clock::time_point due = kNoTimer;
    for (const Timer& t : timers_)
        if (!t.running)
            due = std::min(due, t.due);
    return due;
}

void PollEventDispatcher::RebuildPollSet() {
    pollSet_.clear();
    for (const Notifier& n : notifiers_)
        pollSet_.push_back({n.fd, n.events, 0});
    pollSet_.push_back({wake_, POLLIN, 0});
    pollSetStale_ = false;
}

int PollEventDispatcher::ActivateNotifiers() {
    // On a descriptor closed under them; taken away below, not while the list is walked.
    std::vector<Notifier> invalid;
    // The poll set still matches the notifiers: nothing has run since it was built.
    for (std::size_t i = 0; i < notifiers_.size(); ++i) {
        const short revents = pollSet_[i].revents;
        if (revents & POLLNVAL) {
            std::fprintf(stderr, "%s: descriptor %d was closed under its notifier\n", kProgramName,
                         pollSet_[i].fd);
            invalid.push_back(notifiers_[i]);
            continue;
        }
        const Notifier& n = notifiers_[i];
        const Pending ready{n.notifier, n.call, n.context};
        // Once: a handler's own loop sees those its outer turn has yet to tell still ready.
        if (Hears(n.events, revents) &&
            std::find(pending_.begin(), pending_.end(), ready) == pending_.end())
            pending_.push_back(ready);
    }
    // A closed descriptor would make every poll return at once.
    for (const Notifier& n : invalid) {
        if (n.notifier)
            n.notifier->setEnabled(false);
        else
            RemoveReadCall(n.context);
    }
    // A handler may take away or delete a notifier still waiting here; that one is then gone
    // from the list too. A handler's own loop goes on with the same list.
    int activated = 0;
    while (!pending_.empty()) {
        const Pending ready = pending_.front();
        pending_.erase(pending_.begin());
        if (ready.notifier) {
            QEvent event(QEvent::SockAct);
            QCoreApplication::sendEvent(ready.notifier, &event);
        } else {
            ready.call(ready.context);
        }
        ++activated;
    }
    return activated;
}

int PollEventDispatcher::ActivateTimers() {
    if (timers_.empty())
        return 0;
    const Clock::time_point now = Clock::now();
    // Each timer due now runs once, earliest first; one started by a handler waits its turn.
    QVarLengthArray<std::pair<Clock::time_point, int>, kTimersOnStack> due;
    for (const Timer& t : timers_)
        if (!t.running && t.due <= now)
            due.append({t.due, t.id});
    if (due.size() > 1)
        std::sort(due.begin(), due.end());
    int activated = 0;
    for (const auto& [when, id] : due) {
        Timer* t = FindTimer(id);
        if (!t || t->running || t->due > now)
            continue; // stopped or started again by an earlier handler
        // The next one counts from when this one was due; ticks missed are not made up for.
        t->due += IntervalOf(t->intervalMs);
        if (t->due <= now)
            t->due = now + IntervalOf(t->intervalMs);
        t->running = true;
        if (t->call) {
            const Call call = t->call;
            void* const context = t->context;
            call(context);
        } else {
            QObject* object = t->object;
            QTimerEvent event(id);
            QCoreApplication::sendEvent(object, &event);
        }
        if (Timer* after = FindTimer(id))
            after->running = false;
        ++activated;
    }
    return activated;
}

void PollEventDispatcher::DrainWakeUps() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = read(wake_, &count, sizeof count);
}

PollEventDispatcher::Timer* PollEventDispatcher::FindTimer(int id) {
    const auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    return it == timers_.end() ? nullptr : &*it;
}
