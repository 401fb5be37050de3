#pragma once
// Writes RIFF WAVE files byte for byte, little-endian, whatever the host. Used by the sound
// generator and by the tests that need waves of every kind.

#include <cstdint>
#include <vector>

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatFloat = 3;

struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
};

// A complete file: RIFF header, "fmt " chunk and "data" chunk holding `samples` as given
// (already interleaved and in the byte order of the file).
std::vector<uint8_t> MakeWaveFile(const WaveFormat& format, const std::vector<uint8_t>& samples);

// 16-bit samples in file byte order.
std::vector<uint8_t> PackPcm16(const std::vector<int16_t>& samples);
