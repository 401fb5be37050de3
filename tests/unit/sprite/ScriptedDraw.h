#pragma once
// Velocity components handed out from a script, for tests that must know each draw.

#include "Bounds.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Hands out scripted components and records how many were asked for.
struct Script {
    std::vector<int16_t> values;
    size_t next = 0;
    VelocityDraw Draw() {
        return [this]() -> int16_t {
            if (next >= values.size())
                throw std::logic_error("drew more than the script holds");
            return values[next++];
        };
    }
};
