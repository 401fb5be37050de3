#pragma once
// How the program's start calls the idle watcher's part (vantusav-idle.so), which it loads only
// for --after-idle: the part's libraries (D-Bus's, and what that brings) would otherwise be
// loaded before every saver's start.

#include <cstdint>

// The watcher (AfterIdle.h): watches for `seconds` of idle time, and gives its exit code.
using IdlePartEntry = int (*)(uint32_t seconds, const char* argv0);
// The name the part gives its entry.
inline constexpr char kIdlePartEntryName[] = "VantusavRunAfterIdle";
