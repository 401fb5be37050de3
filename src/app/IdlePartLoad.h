#pragma once
// Loads the idle watcher's part (IdlePartEntry.h) and runs the watcher.

#include <cstdint>

// The watcher's exit code, or 1 (with the reason on stderr) when its part cannot be loaded.
int RunIdleWatcherPart(uint32_t seconds, const char* argv0);
