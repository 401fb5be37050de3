/*
 * Runs the saver as a single child process, with pid_ as the whole state: above 0 while a child is
 * to be collected, -1 otherwise. Start spawns it, Reap collects its exit without blocking, and End
 * signals it and repeats Reap until it has gone or the wait is over.
 */
#include "SaverChild.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr char kSaverArgument[] = "/s";
// The end cue plays 10 s at most after the window has gone.
constexpr auto kEndWait = std::chrono::seconds(15);
constexpr char kDeleted[] = " (deleted)";

} // namespace

std::string OwnExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminator, so the length it returned bounds the string.
    std::string own(path, static_cast<size_t>(length));
    // Replaced while running (a package upgrade): the new one, which finds its own part on Qt.
    const size_t deleted = own.rfind(kDeleted);
    // Only a suffix is cut: "/usr/bin/saver (deleted)" becomes "/usr/bin/saver", while the same
    // text in mid-path stays.
    if (deleted != std::string::npos && deleted + std::strlen(kDeleted) == own.size())
        own.erase(deleted);
    return own;
}

bool SaverChild::Start(const std::string& executable, const std::string& argv0,
                       std::string& failure) {
    if (Running())
        return true;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The watcher blocks the signals it takes from its descriptor; the saver gets them as usual.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGPIPE})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // argv takes writable pointers, so both strings are copied into locals that outlive the spawn.
    std::string first = argv0;
    std::string mode = kSaverArgument;
    char* const argv[] = {first.data(), mode.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number itself rather than setting errno.
    const int error = posix_spawn(&pid, executable.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        failure = "cannot start " + executable + ": " + std::strerror(error);
        return false;
    }
    pid_ = pid;
    return true;
}

void SaverChild::Reap() {
    if (!Running())
        return;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no such child to wait for; keeping the pid would leave Running() true
    // for good.
    if (ended == pid_ || (ended < 0 && errno == ECHILD))
        pid_ = -1;
}

void SaverChild::End() {
    if (!Running())
        return;
    kill(pid_, SIGTERM);
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    const auto deadline = std::chrono::steady_clock::now() + kEndWait;
    // The deadline is fixed, so a wait ended early by another signal does not lengthen the total.
    // A SIGCHLD that comes between Reap and the wait stays pending, being blocked, and ends that
    // wait at once.
    for (Reap(); Running(); Reap()) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero())
            break;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        // tv_nsec must stay below a second: 14.25 s left becomes 14 s and 250000000 ns.
        const timespec wait = {static_cast<time_t>(seconds.count()),
                               static_cast<long>((left - seconds).count())};
        sigtimedwait(&childEnded, nullptr, &wait);
    }
    if (!Running())
        return;
    // SIGKILL cannot be caught or blocked, so the wait without WNOHANG comes to an end.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
