/*
 * Points descriptor 2 at /dev/null and later puts the kept duplicate back; saved_ stays -1 when
 * nothing was swapped.
 */
#include "QuietStderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStderr = 2;
constexpr int kFirstFreeFd = 3;

} // namespace

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return; // cannot silence; better noise than no sound
    saved_ = fcntl(kStderr, F_DUPFD_CLOEXEC, kFirstFreeFd);
    if (saved_ >= 0 && dup2(null, kStderr) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0)
        return;
    // Text still buffered must go to /dev/null before the descriptor is restored.
    std::fflush(stderr);
    dup2(saved_, kStderr);
    close(saved_);
}
