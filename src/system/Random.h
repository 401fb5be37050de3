#pragma once
// The program's one pseudo-random source: uniform integers, seeded once from the clock.

#include "Hook.h"

#include <cstdint>
#include <optional>

// Seeds from the time of day.
void Randomize();
// A seed here makes Randomize use it instead of the clock, so that a whole run repeats.
extern THook<std::optional<uint64_t>> RandomizeSeedHook;
// Seeds with a fixed value, so that a run can be repeated.
void RandSeed(uint64_t seed);
// A uniform integer in 0 .. n - 1; Random(0) is 0.
uint16_t Random(uint16_t n);
