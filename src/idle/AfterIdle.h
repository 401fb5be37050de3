#pragma once
// The idle watcher: waits for `seconds` without input, starts the saver (this program with /s)
// and waits for it to end, again and again. The idle time's source is chosen once at the start
// (IdleSource.h); without one it prints why and ends with 1. It sleeps until the source or a
// signal wakes it. SIGTERM, SIGINT and SIGHUP end it with 0, and a saver it started with it.

#include <cstdint>

int RunAfterIdle(uint32_t seconds, const char* argv0);
