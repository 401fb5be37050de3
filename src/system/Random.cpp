/*
 * Keeps one generator state for the whole program: seeding sets it, Next advances it, and Random
 * reduces its output to a range. Until it is seeded the state is 0, so the sequence is the same in
 * each run.
 */
#include "Random.h"

#include <chrono>

namespace {

// splitmix64: small, fast, and every seed gives a good sequence.
uint64_t state = 0;

uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

THook<std::optional<uint64_t>> RandomizeSeedHook;

void Randomize() {
    if (const std::optional<uint64_t>& seed = RandomizeSeedHook.Get()) {
        RandSeed(*seed);
        return;
    }
    RandSeed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void RandSeed(uint64_t seed) {
    state = seed;
}

uint16_t Random(uint16_t n) {
    if (n == 0)
        return 0;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    // The limit is a multiple of n, so each remainder has equally many draws below it. For n = 10,
    // UINT64_MAX ends in 5, and the draws ending in 0 to 5 at the very top are redrawn.
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<uint16_t>(r % n);
}
