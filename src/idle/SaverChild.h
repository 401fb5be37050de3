#pragma once
// The saver the idle watcher starts: this program again, with /s, as a child of the watcher,
// one at a time. Its end comes as SIGCHLD, which the watcher keeps blocked and takes from its
// signal descriptor.

#include <string>
#include <sys/types.h>

class SaverChild {
public:
    SaverChild() = default;
    SaverChild(const SaverChild&) = delete;
    SaverChild& operator=(const SaverChild&) = delete;
    // Ends a saver still running.
    ~SaverChild() { End(); }

    // Starts `executable` with `argv0` and /s. False, with `failure` set, when it cannot start.
    bool Start(const std::string& executable, const std::string& argv0, std::string& failure);
    bool Running() const { return pid_ > 0; }
    // After SIGCHLD: takes the saver's exit, if it has ended.
    void Reap();
    // Asks the saver to end (SIGTERM), as a session's end does, and waits for it: its end cue
    // may play; one that does not end in time is killed.
    void End();

private:
    pid_t pid_ = -1;
};

// The program's own executable, to start again; empty when it cannot be found.
std::string OwnExecutable();
