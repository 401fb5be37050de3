/* Preloaded into a saver (LD_PRELOAD), it splits the thread's CPU time between the waits (a
 * blocking poll or ppoll: the sleep, the wake-up and both task switches), the writes to the
 * display server (writev) and the rest, the program's own work in user space. SIGUSR2 prints
 * the running totals to standard error; two of them, some seconds apart, give a tick's share.
 * Only for a single-threaded program: the totals are the calling thread's. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

/* A poll shorter than this is a look, not a wait (xcb asks with -1 only to write). */
#define WAIT_MS 2

static double waiting, working, writing, last;
static long waits, writes;
static int started;

static double thread_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void wait_begins(void) {
    const double now = thread_seconds();
    if (started)
        working += now - last;
    last = now;
    started = 1;
}

static void wait_ends(void) {
    const double now = thread_seconds();
    waiting += now - last;
    last = now;
    ++waits;
}

int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout, const sigset_t* mask) {
    static int (*real)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    if (!real)
        real = dlsym(RTLD_NEXT, "ppoll");
    const int wait = !timeout || timeout->tv_sec > 0 || timeout->tv_nsec >= WAIT_MS * 1000000L;
    if (wait)
        wait_begins();
    const int r = real(fds, n, timeout, mask);
    if (wait)
        wait_ends();
    return r;
}

int poll(struct pollfd* fds, nfds_t n, int timeout) {
    static int (*real)(struct pollfd*, nfds_t, int);
    if (!real)
        real = dlsym(RTLD_NEXT, "poll");
    const int wait = timeout >= WAIT_MS;
    if (wait)
        wait_begins();
    const int r = real(fds, n, timeout);
    if (wait)
        wait_ends();
    return r;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real)
        real = dlsym(RTLD_NEXT, "writev");
    const double before = thread_seconds();
    const ssize_t r = real(fd, iov, count);
    writing += thread_seconds() - before;
    ++writes;
    return r;
}

static void report(int signal) {
    (void)signal;
    char line[200];
    /* The writes are inside the work between waits: reported apart. */
    const int length = snprintf(line, sizeof line,
                                "tick-split pid=%d waits=%ld wait_ms=%.3f work_ms=%.3f writes=%ld "
                                "write_ms=%.3f\n",
                                (int)getpid(), waits, waiting * 1e3, (working - writing) * 1e3,
                                writes, writing * 1e3);
    if (length > 0)
        (void)!write(2, line, (size_t)length);
}

__attribute__((constructor)) static void install(void) {
    signal(SIGUSR2, report);
}
