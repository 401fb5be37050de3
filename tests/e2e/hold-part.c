/* Preloaded into the program: holds its start where it has found its part on Qt and not yet
 * loaded it (the look for the part's file), for as long as the file named in VANTUSAV_E2E_HOLD
 * exists, a minute at most. Whatever the start has put on the screen shows meanwhile. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWaits = 6000 };
static const long kWaitNs = 10 * 1000 * 1000;
static const char kPart[] = "/vantusav-qt.so";

static int EndsWith(const char* text, const char* end) {
    const size_t n = strlen(text);
    const size_t k = strlen(end);
    return n >= k && strcmp(text + n - k, end) == 0;
}

int access(const char* path, int mode) {
    int (*real)(const char*, int) = (int (*)(const char*, int))dlsym(RTLD_NEXT, "access");
    const char* hold = getenv("VANTUSAV_E2E_HOLD");
    if (hold && EndsWith(path, kPart)) {
        const struct timespec wait = {0, kWaitNs};
        for (int i = 0; i < kMaxWaits && real(hold, F_OK) == 0; ++i)
            nanosleep(&wait, NULL);
    }
    return real(path, mode);
}
