/*
 * Builds a wave file in memory, front to back. Size fields come before the bytes they count, so
 * the sizes are worked out first and must match what is then appended. Numbers are split by shifts
 * and masks, so the host's byte order plays no part.
 */
#include "WaveFile.h"

namespace {

constexpr uint32_t kFmtChunkBytes = 16;
constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint32_t kWaveTagBytes = 4;
constexpr unsigned kBitsPerByte = 8;

// The array size 5 admits four-character literals; their closing zero is not written.
void AppendTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

void AppendLe16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    AppendLe16(out, static_cast<uint16_t>(value & 0xFFFF));
    AppendLe16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

std::vector<uint8_t> MakeWaveFile(const WaveFormat& format, const std::vector<uint8_t>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size());
    // Chunks are word-aligned: an odd data chunk is followed by one pad byte.
    const uint32_t padBytes = dataBytes % 2;
    // Counts what follows the size field: 3 data bytes give 4 + 8 + 16 + 8 + 3 + 1 = 40.
    const uint32_t riffBytes = kWaveTagBytes + kChunkHeaderBytes + kFmtChunkBytes +
                               kChunkHeaderBytes + dataBytes + padBytes;
    const auto blockAlign =
        static_cast<uint16_t>(format.channels * format.bitsPerSample / kBitsPerByte);

    std::vector<uint8_t> out;
    // The RIFF tag and size field are not in riffBytes, hence the extra header.
    out.reserve(kChunkHeaderBytes + riffBytes);
    AppendTag(out, "RIFF");
    AppendLe32(out, riffBytes);
    AppendTag(out, "WAVE");

    AppendTag(out, "fmt ");
    AppendLe32(out, kFmtChunkBytes);
    AppendLe16(out, format.formatTag);
    AppendLe16(out, format.channels);
    AppendLe32(out, format.sampleRate);
    AppendLe32(out, format.sampleRate * blockAlign);
    AppendLe16(out, blockAlign);
    AppendLe16(out, format.bitsPerSample);

    AppendTag(out, "data");
    // Leaves out the pad byte, which the RIFF size includes.
    AppendLe32(out, dataBytes);
    out.insert(out.end(), samples.begin(), samples.end());
    if (padBytes != 0)
        out.push_back(0);
    return out;
}

std::vector<uint8_t> PackPcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE, written as FE FF.
    for (const int16_t sample : samples)
        AppendLe16(out, static_cast<uint16_t>(sample));
    return out;
}
