/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number's line is complete, the pipe closes or a wait times out, and only a
 * complete line fills display_. The destructor terminates and reaps the child even when no number
 * arrived.
 */
#include "PrivateXServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kColorDepth = 24;

} // namespace

PrivateXServer::PrivateXServer(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // Xvfb writes its display number to this descriptor once it accepts connections.
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(kColorDepth);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, an Xvfb that exits early gives end of file,
    // so the loop below stops without waiting for the timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(pipeFds[0]);
        return;
    }
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    char c = 0;
    // The timeout applies to each byte, not to the whole number: "99\n" takes three reads and
    // gives ":99".
    while (poll(&p, 1, kStartTimeoutMs) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (c == '\n' && !number.empty())
        display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
