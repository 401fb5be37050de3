#pragma once
// The single-instance rule: the first process to take the lock runs, every later one
// ends at once. The kernel drops the lock when its holder dies, so a crashed instance
// never blocks the next start.

#include <string>

class SingleInstance {
public:
    // Takes the lock in `directory` (the user's runtime directory when empty).
    explicit SingleInstance(const std::string& directory = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another instance holds the lock.
    bool AnotherIsRunning() const { return anotherRunning_; }
    // Gives the lock up early, so that a new start is not swallowed.
    void Release();

    static std::string DefaultDirectory();

private:
    int fd_ = -1;
    bool anotherRunning_ = false;
};
