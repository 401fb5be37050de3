#pragma once
// Our own cue sound: a soft two-note chime ("ding-dong", E5 then C5) whose partials die away,
// with a gentle start and a fade to silence at the end.

#include <cstdint>
#include <vector>

inline constexpr uint32_t kChimeRate = 22050;

// Mono 16-bit samples at kChimeRate; the same on every run and every machine.
std::vector<int16_t> SynthesizeChime();
