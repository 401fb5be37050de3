#pragma once
// A wave file decoded by SDL into plain samples in the file's own rate, channel count and
// sample format (ADPCM and the 24-bit and law formats come out as 16- or 32-bit PCM).

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>

// Rates real audio uses; SDL's converter miscomputes its buffers far outside them (from about
// 4 MHz) and turns a very low rate into hours of output per sample.
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 384000;
// SDL's converter takes no more channels than this.
inline constexpr int kMaxSoundChannels = 8;

class DecodedWave {
public:
    // Nothing for data that is not a wave SDL can decode, or whose rate or channel count is
    // outside the limits above. Needs no initialised SDL subsystem.
    static std::optional<DecodedWave> FromBytes(std::span<const unsigned char> bytes);

    const SDL_AudioSpec& Spec() const { return spec_; }
    const Uint8* Samples() const { return samples_.get(); }
    // Whole sample frames only; a trailing partial frame is left out.
    size_t SampleBytes() const { return sampleBytes_; }
    size_t FrameBytes() const;
    // How long the samples play at the file's rate.
    std::chrono::nanoseconds Length() const;

private:
    struct SdlFree {
        void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
    };

    DecodedWave(const SDL_AudioSpec& spec, Uint8* samples, size_t sampleBytes)
        : spec_(spec), samples_(samples), sampleBytes_(sampleBytes) {}

    SDL_AudioSpec spec_;
    std::unique_ptr<Uint8, SdlFree> samples_;
    size_t sampleBytes_;
};
