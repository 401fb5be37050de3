#include "Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

int wakeWrite = -1;
int wakeRead = -1;
volatile sig_atomic_t signalled = 0;
std::function<void()> closeRequest;

void DrainWakeUps() {
    char drained[64];
    while (read(wakeRead, drained, sizeof drained) > 0) {
    }
}

// Only what is safe in a signal handler: one write to a pipe the event loop watches.
extern "C" void NoteSignal(int) {
    const int saved = errno;
    signalled = 1;
    const char byte = 1;
    (void)!write(wakeWrite, &byte, 1);
    errno = saved;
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
        closeRequest();
    });
    Install(NoteSignal);
}

bool TerminationSignalled() {
    return signalled != 0;
}

void ClosePendingTermination() {
    if (!signalled || !closeRequest)
        return;
    DrainWakeUps(); // heard here, so the event loop does not hear it again
    closeRequest();
}

void ExitOnTerminationSignals() {
    Install(ExitAtOnce);
}
