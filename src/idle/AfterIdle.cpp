/*
 * Blocks the ending signals and SIGCHLD, chooses and opens one idle source, then runs a single
 * poll loop that starts the saver when the source reports an idle period and reaps it when it
 * exits. Source events and signals arrive on two descriptors, so the loop handles both in turn and
 * needs no signal handler. Failures before the loop and a source lost inside it return 1; an
 * ending signal returns 0.
 */
#include "AfterIdle.h"

#include "FileDescriptor.h"
#include "IdleProbe.h"
#include "IdleSource.h"
#include "MutterIdleWatch.h"
#include "ProgramInfo.h"
#include "SaverChild.h"
#include "WaylandIdleWatch.h"
#include "XIdleWatch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

constexpr uint32_t kMsPerSecond = 1000;
constexpr int kNoSource = 1;
constexpr int kSourceLost = 1;

std::unique_ptr<IdleWatch> OpenWatch(TIdleSource source, uint32_t ms, std::string& failure) {
    switch (source) {
    case TIdleSource::MutterIdleMonitor:
        return MutterIdleWatch::Open(ms, failure);
    case TIdleSource::ExtIdleNotify:
        return WaylandIdleWatch::Open(WaylandIdleWatch::Protocol::ExtIdleNotify, ms, failure);
    case TIdleSource::KdeIdle:
        return WaylandIdleWatch::Open(WaylandIdleWatch::Protocol::KdeIdle, ms, failure);
    case TIdleSource::XScreenSaver:
        return XIdleWatch::Open(ms, failure);
    case TIdleSource::None:
        break;
    }
    failure = "no idle source";
    return nullptr;
}

void Say(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
}

// The signals that end the watcher, and the saver's end: blocked, and read from a descriptor,
// so that the loop sleeps on it beside the source's.
sigset_t WatchedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&signals, signal);
    return signals;
}

} // namespace

int RunAfterIdle(uint32_t seconds, const char* argv0) {
    const sigset_t signals = WatchedSignals();
    // Must come before the signals are read from the descriptor: signalfd does not stop the normal
    // delivery, so an unblocked SIGTERM would kill the process before the loop could end the
    // saver.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    FileDescriptor signalled(signalfd(-1, &signals, SFD_CLOEXEC));
    if (!signalled.valid()) {
        Say(std::string("cannot watch for signals: ") + std::strerror(errno));
        return kNoSource;
    }
    const IdleSourceChoice choice = ChooseIdleSource(ProbeIdleFacts());
    if (choice.source == TIdleSource::None) {
        Say("no idle time to watch: " + choice.problem);
        return kNoSource;
    }
    std::string failure;
    // The product is 32 bits wide: the option's upper limit of 86400 seconds gives 86,400,000 ms,
    // which fits, while anything above 4,294,967 seconds would wrap.
    const std::unique_ptr<IdleWatch> watch =
        OpenWatch(choice.source, seconds * kMsPerSecond, failure);
    if (!watch) {
        Say(std::string("cannot watch ") + IdleSourceName(choice.source) + ": " + failure);
        return kNoSource;
    }
    const std::string executable = OwnExecutable();
    if (executable.empty()) {
        Say("cannot find its own executable to start the saver");
        return kNoSource;
    }

    SaverChild saver;
    bool readable = false;
    // The first pass dispatches before any wait, with nothing readable. A saver that fails to
    // start is only reported, and the loop goes on to the next idle period.
    for (;;) {
        // Never two: an idle period that begins while the saver runs is its own.
        if (watch->Dispatch(readable) && !saver.Running() &&
            !saver.Start(executable, argv0, failure))
            Say(failure);
        // Checked after Dispatch and before poll, so a loss noticed while dispatching ends the
        // loop instead of being waited on.
        if (!watch->Broken().empty()) {
            Say(std::string(IdleSourceName(choice.source)) + ": " + watch->Broken());
            return kSourceLost; // the saver ends with `saver`
        }
        // After a timeout or an interrupted poll both revents are zero, so the loop comes round to
        // Dispatch with readable false.
        pollfd waits[] = {{watch->Descriptor(), POLLIN, 0}, {signalled.get(), POLLIN, 0}};
        if (poll(waits, 2, watch->DueInMs()) < 0 && errno != EINTR) {
            Say(std::string("cannot wait: ") + std::strerror(errno));
            return kSourceLost;
        }
        // POLLHUP and POLLERR are reported unasked and count as readable, so that Dispatch runs on
        // a closed connection too.
        readable = (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        if ((waits[1].revents & POLLIN) == 0)
            continue;
        // One signal is taken per pass; another still pending keeps the descriptor readable, and
        // the next poll returns at once.
        signalfd_siginfo info{};
        if (read(signalled.get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            continue;
        if (info.ssi_signo == SIGCHLD) {
            saver.Reap();
            continue;
        }
        saver.End();
        return 0;
    }
}
