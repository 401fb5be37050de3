#pragma once
// File helpers and wave files of the kinds the sound tests play.

#include "TempDirTest.h"

#include <cstdint>
#include <string>
#include <vector>



void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

// Wave files; samples interleaved when there is more than one channel.
std::vector<uint8_t> WaveS16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples);
std::vector<uint8_t> WaveU8(uint32_t rate, const std::vector<uint8_t>& samples);
std::vector<uint8_t> WaveS24(uint32_t rate, const std::vector<int32_t>& samples);
std::vector<uint8_t> WaveS32(uint32_t rate, const std::vector<int32_t>& samples);
std::vector<uint8_t> WaveF32(uint32_t rate, const std::vector<float>& samples);

// A signal with no zero sample in it, so that where it starts and ends can be seen in the
// device's output; `seed` makes different signals.
std::vector<int16_t> MarkerSignal(size_t count, int seed);
