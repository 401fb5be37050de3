#include "SoundStream.h"

#include <algorithm>

namespace {

// Converted frames the samples put into the converter at a time stand for: little memory at any
// source rate, few calls. (At a low rate one source frame is many output frames.)
constexpr size_t kFeedOutputFrames = 4096;

} // namespace

std::unique_ptr<SoundStream> SoundStream::Create(std::shared_ptr<const DecodedWave> wave,
                                                 const SDL_AudioSpec& device) {
    const SDL_AudioSpec& source = wave->Spec();
    SDL_AudioStream* stream = SDL_NewAudioStream(source.format, source.channels, source.freq,
                                                 device.format, device.channels, device.freq);
    if (stream == nullptr)
        return nullptr;
    std::unique_ptr<SoundStream> sound(new SoundStream(std::move(wave), stream, device.freq));
    // An empty sound is complete at once.
    if (sound->wave_->SampleBytes() == 0 && SDL_AudioStreamFlush(stream) != 0)
        return nullptr;
    return sound;
}

SoundStream::SoundStream(std::shared_ptr<const DecodedWave> wave, SDL_AudioStream* stream,
                         int deviceRate)
    : wave_(std::move(wave)), stream_(stream),
      feedFrames_(std::max<size_t>(1, kFeedOutputFrames * static_cast<size_t>(wave_->Spec().freq) /
                                          static_cast<size_t>(deviceRate))) {}

SoundStream::~SoundStream() {
    SDL_FreeAudioStream(stream_);
}

int SoundStream::Fill(Uint8* out, int length) {
    int filled = 0;
    while (filled < length && !failed_) {
        const int got = SDL_AudioStreamGet(stream_, out + filled, length - filled);
        if (got < 0) {
            failed_ = true;
            break;
        }
        filled += got;
        if (filled == length || fed_ == wave_->SampleBytes())
            break;
        if (!FeedChunk())
            failed_ = true;
    }
    return filled;
}

bool SoundStream::Exhausted() const {
    return failed_ || (fed_ == wave_->SampleBytes() && SDL_AudioStreamAvailable(stream_) == 0);
}

size_t SoundStream::WaitingBytes() const {
    return static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream_)));
}

bool SoundStream::FeedChunk() {
    const size_t bytes = std::min(feedFrames_ * wave_->FrameBytes(), wave_->SampleBytes() - fed_);
    if (SDL_AudioStreamPut(stream_, wave_->Samples() + fed_, static_cast<int>(bytes)) != 0)
        return false;
    fed_ += bytes;
    // After the last chunk, let the converter give out what it still holds back.
    if (fed_ == wave_->SampleBytes())
        return SDL_AudioStreamFlush(stream_) == 0;
    return true;
}
