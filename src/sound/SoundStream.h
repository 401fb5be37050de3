#pragma once
// One sound on its way to the device: the decoded samples are converted to the device's
// format a little at a time, as the device asks for them, so a long sound at a low rate never
// becomes one huge converted buffer.

#include "DecodedWave.h"

#include <SDL.h>

#include <memory>

class SoundStream {
public:
    // Nothing when SDL cannot convert between the two formats.
    static std::unique_ptr<SoundStream> Create(std::shared_ptr<const DecodedWave> wave,
                                               const SDL_AudioSpec& device);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writes up to `length` bytes of converted sound to `out`; returns how many it wrote.
    int Fill(Uint8* out, int length);
    // Every sample has been handed out (or conversion failed and nothing more will come).
    bool Exhausted() const;
    // Converted bytes held for the device that it has not asked for yet.
    size_t WaitingBytes() const;

private:
    SoundStream(std::shared_ptr<const DecodedWave> wave, SDL_AudioStream* stream, int deviceRate);
    bool FeedChunk();

    std::shared_ptr<const DecodedWave> wave_; // shared with the cache of decoded cues
    SDL_AudioStream* stream_;
    size_t feedFrames_; // source frames put in at a time
    size_t fed_ = 0;
    bool failed_ = false;
};
