#pragma once
// A pipe for the loop's tests: its read end is what a notifier or a read call waits on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>

namespace looptest {

// Both ends closed when it goes, unless a test closed one itself.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds.data()), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Read() const { return fds[0]; }
    int Write() const { return fds[1]; }
    void Close(int end) {
        close(fds[end]);
        fds[end] = -1;
    }
    void Put() const { ASSERT_EQ(write(Write(), "x", 1), 1); }
    // The bytes read: 0 at the end, -1 on an error.
    ssize_t Take() const {
        char c;
        return read(Read(), &c, 1);
    }

    std::array<int, 2> fds{-1, -1};
};

} // namespace looptest
