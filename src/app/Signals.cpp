#include "Signals.h"

#include "BeforeWaitHook.h"
#include "PollEventDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::array kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

int wakeWrite = -1; // a pipe's, or the saver's own loop's wake-up counter
bool wakeIsCounter = false;
int wakeRead = -1;
volatile sig_atomic_t signalled = 0;
volatile sig_atomic_t unheard = 0; // a signal the loop has not acted on yet
std::function<void()> closeRequest;
std::unique_ptr<BeforeWaitHook> hearOnOwnLoop;

void DrainWakeUps() {
    char drained[64];
    while (read(wakeRead, drained, sizeof drained) > 0) {
    }
}

// Only what is safe in a signal handler: one write to a pipe the event loop watches.
extern "C" void NoteSignal(int) {
    const int saved = errno;
    signalled = 1;
    unheard = 1;
    if (wakeIsCounter) {
        const std::uint64_t one = 1;
        (void)!write(wakeWrite, &one, sizeof one);
    } else {
        const char byte = 1;
        (void)!write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

void Hear() {
    unheard = 0;
    closeRequest();
}

// Woken by the signal, the loop looks before it waits again.
void HearBeforeWait(void*) {
    if (unheard)
        Hear();
}

extern "C" void ExitAtOnce(int) {
    _exit(0);
}

void Install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

void CloseOnTerminationSignals(std::function<void()> close) {
    if (PollEventDispatcher* own = PollEventDispatcher::Running()) {
        // The loop's own wake-up serves: one descriptor fewer in the poll of every tick.
        closeRequest = std::move(close);
        wakeWrite = own->WakeDescriptor();
        wakeIsCounter = true;
        hearOnOwnLoop = std::make_unique<BeforeWaitHook>(&HearBeforeWait, &closeRequest);
        Install(NoteSignal);
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // signals keep their default effect
    wakeRead = fds[0];
    wakeWrite = fds[1];
    closeRequest = std::move(close);
    auto* notifier =
        new QSocketNotifier(wakeRead, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        DrainWakeUps();
        Hear();
    });
    Install(NoteSignal);
}

bool TerminationSignalled() {
    return signalled != 0;
}

void ClosePendingTermination() {
    if (!signalled || !closeRequest)
        return;
    if (wakeRead >= 0)
        DrainWakeUps(); // heard here, so the event loop does not hear it again
    Hear();
}

void ExitOnTerminationSignals() {
    Install(ExitAtOnce);
    hearOnOwnLoop.reset(); // before the loop goes
}
