// The idle watcher's part, loaded by the start (main.cpp) only for --after-idle.

#include "AfterIdle.h"
#include "IdlePartEntry.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int VantusavRunAfterIdle(uint32_t seconds,
                                                                           const char* argv0) {
    return RunAfterIdle(seconds, argv0);
}

static_assert(std::is_same_v<decltype(&VantusavRunAfterIdle), IdlePartEntry>);
