#pragma once
// When the X idle watcher looks next and whether an idle period has begun, from what one look at
// the server's idle time found (XIdleWatch.h).

#include <cstdint>

struct XIdleLook {
    uint32_t idleMs = 0;      // the server's time since the last input, now
    uint32_t sinceLastMs = 0; // the time since the last look
    uint32_t lastIdleMs = 0;  // the server's idle time at the last look
    bool told = false;        // the idle period of the last look has been told
};

struct XIdleNext {
    bool begun = false; // an idle period has reached the time: tell it
    bool told = false;  // what `told` is from now on
    uint32_t inMs = 0;  // the next look
};

// `idleMs` is the time wanted.
XIdleNext NextXIdleLook(const XIdleLook& look, uint32_t idleMs);
