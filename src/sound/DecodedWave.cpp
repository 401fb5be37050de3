/*
 * Turns the bytes of a wave file into samples that the object owns, and refuses formats outside
 * the set limits. FromBytes is the way in, and the size and length functions rely on the checks it
 * made.
 */
#include "DecodedWave.h"

#include <climits>

namespace {

constexpr int kBitsPerByte = 8;

size_t FrameBytesOf(const SDL_AudioSpec& spec) {
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / kBitsPerByte) * spec.channels;
}

bool IsPlayableSpec(const SDL_AudioSpec& spec) {
    return spec.freq >= kMinSoundRate && spec.freq <= kMaxSoundRate && spec.channels >= 1 &&
           spec.channels <= kMaxSoundChannels;
}

} // namespace

std::optional<DecodedWave> DecodedWave::FromBytes(std::span<const unsigned char> bytes) {
    // SDL takes the size as an int, so a larger one would not survive the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr)
        return std::nullopt;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // freesrc = 1: SDL closes the RWops whether or not the load succeeds.
    if (SDL_LoadWAV_RW(source, 1, &spec, &samples, &length) == nullptr)
        return std::nullopt;
    // Takes ownership before the format checks, so that a refusal below still frees SDL's buffer.
    DecodedWave wave(spec, samples, length);
    const size_t frameBytes = FrameBytesOf(spec);
    if (frameBytes == 0 || !IsPlayableSpec(spec))
        return std::nullopt;
    // 16-bit stereo has frames of 16 / 8 * 2 = 4 bytes, so 1003 bytes are cut to 1000.
    wave.sampleBytes_ = length - length % frameBytes;
    return wave;
}

size_t DecodedWave::FrameBytes() const {
    return FrameBytesOf(spec_);
}

// Neither division meets a zero, as FromBytes refuses such a frame size or rate. 88200 bytes of
// 16-bit mono at 44100 Hz are 44100 frames, one second.
std::chrono::nanoseconds DecodedWave::Length() const {
    const size_t frames = sampleBytes_ / FrameBytes();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(static_cast<double>(frames) / spec_.freq));
}
