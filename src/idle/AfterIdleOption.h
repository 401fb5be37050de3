#pragma once
// The option that runs the program as its own idle watcher: `--after-idle SECONDS`, counted
// only as the first argument, spelled exactly so, so that every run mode keeps its meaning.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kAfterIdleOption[] = "--after-idle";
inline constexpr uint32_t kMinIdleSeconds = 1;
// A day: the protocols carry milliseconds in 32 bits, and no one waits longer for a saver.
inline constexpr uint32_t kMaxIdleSeconds = 86400;

struct AfterIdleRequest {
    bool asked = false;   // the first argument is the option
    uint32_t seconds = 0; // the idle time, when it is one
    std::string problem;  // why the seconds given are none, for the one line printed
};

// `first` is the first argument and `second` the next (null when there is none).
AfterIdleRequest AfterIdleRequestOf(std::string_view first, const char* second);
