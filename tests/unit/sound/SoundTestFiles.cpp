/*
 * Builds test sounds in memory as whole wave files and moves bytes to and from disk. Each Wave
 * function turns its samples into little-endian data, or takes bytes as they are, and hands them
 * to MakeWaveFile with a matching format. MarkerSignal supplies 16-bit samples that WaveS16 can
 * pack. Nothing is shared between calls, so equal arguments give equal samples.
 */
#include "SoundTestFiles.h"

#include "WaveFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kMarkerSpan = 40000;
// Shares no factor with the span, so the remainders repeat only after 40000 samples.
constexpr int kMarkerStep = 7919;
// Samples this close to zero could be taken for silence after conversion.
constexpr int kMarkerMinMagnitude = 600;

void AppendLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

WaveFormat Format(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits) {
    WaveFormat format;
    format.formatTag = tag;
    format.sampleRate = rate;
    format.channels = channels;
    format.bitsPerSample = bits;
    return format;
}

} // namespace

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    // That check ends this function alone; the caller runs on.
    out.close();
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty vector, not a test failure.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> WaveS16(uint32_t rate, uint16_t channels,
                             const std::vector<int16_t>& samples) {
    return MakeWaveFile(Format(kWaveFormatPcm, rate, channels, 16), PackPcm16(samples));
}

std::vector<uint8_t> WaveU8(uint32_t rate, const std::vector<uint8_t>& samples) {
    return MakeWaveFile(Format(kWaveFormatPcm, rate, 1, 8), samples);
}

std::vector<uint8_t> WaveS24(uint32_t rate, const std::vector<int32_t>& samples) {
    std::vector<uint8_t> data;
    // Keeps the low three bytes: -2 becomes FE FF FF, and a sample beyond 24 bits loses its top
    // byte.
    for (const int32_t sample : samples)
        AppendLe(data, static_cast<uint32_t>(sample), 3);
    return MakeWaveFile(Format(kWaveFormatPcm, rate, 1, 24), data);
}

std::vector<uint8_t> WaveS32(uint32_t rate, const std::vector<int32_t>& samples) {
    std::vector<uint8_t> data;
    for (const int32_t sample : samples)
        AppendLe(data, static_cast<uint32_t>(sample), 4);
    return MakeWaveFile(Format(kWaveFormatPcm, rate, 1, 32), data);
}

std::vector<uint8_t> WaveF32(uint32_t rate, const std::vector<float>& samples) {
    std::vector<uint8_t> data;
    for (const float sample : samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        AppendLe(data, bits, 4);
    }
    return MakeWaveFile(Format(kWaveFormatFloat, rate, 1, 32), data);
}

std::vector<int16_t> MarkerSignal(size_t count, int seed) {
    std::vector<int16_t> samples;
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Taken to int before the subtraction, so the result can go negative: seed 1 starts
        // -19000, -11081, -3162, 4757.
        int value =
            static_cast<int>((i * kMarkerStep + static_cast<size_t>(seed) * 1000) % kMarkerSpan) -
            kMarkerSpan / 2;
        // Moves -599..599 up to 601..1799, still within 16 bits.
        if (value > -kMarkerMinMagnitude && value < kMarkerMinMagnitude)
            value += 2 * kMarkerMinMagnitude;
        samples.push_back(static_cast<int16_t>(value));
    }
    return samples;
}
