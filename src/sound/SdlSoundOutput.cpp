/*
 * Turns each play request into a ticket on a SoundDevice and answers every question about it from
 * the snapshots Query returns. Play decodes first, so a file that cannot be decoded never creates
 * the device. An asynchronous sound is then left to the device thread, while a synchronous one is
 * followed by its ticket in WaitUntilHeard.
 */
#include "SdlSoundOutput.h"

#include "SoundFileLookup.h"

#include <algorithm>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kSyncPollInterval{2};

} // namespace

SdlSoundOutput::SdlSoundOutput(const SoundDeviceRequest& request) : request_(request) {}

SdlSoundOutput::~SdlSoundOutput() {
    Shutdown();
}

bool SdlSoundOutput::Play(const char* file, unsigned flags) {
    // Taken before the file is decoded, so decoding time counts towards the hold limit.
    const auto holdUntil = Clock::now() + kSyncHoldLimit;
    if (flags != SND_SYNC && flags != SND_ASYNC)
        return false;
    if (file == nullptr)
        return false;
    std::shared_ptr<const DecodedWave> wave = decoded_.Decoded(ResolveSoundFile(file));
    if (!wave)
        return false;
    if (!device_)
        device_ = std::make_unique<SoundDevice>(request_);
    const SoundDevice::Status status = device_->Query();
    if (status.phase == SoundDevice::Phase::Failed && Clock::now() < status.retryAt)
        return false; // do not probe again for every cue
    const SoundDevice::Ticket ticket = device_->Submit(std::move(wave));
    if (flags == SND_ASYNC)
        return true;
    return WaitUntilHeard(ticket, holdUntil);
}

bool SdlSoundOutput::IsPlaying() {
    if (!device_)
        return false;
    const SoundDevice::Status status = device_->Query();
    // Comes before `waiting`: a new sound handed to a device being given up would otherwise count
    // as playing.
    if (status.stalled)
        return false;
    if (status.waiting)
        return status.phase != SoundDevice::Phase::Busy ||
               Clock::now() - status.busySince < kSoundOpenWait;
    return status.phase == SoundDevice::Phase::Open && status.audible;
}

void SdlSoundOutput::Stop() {
    if (device_)
        device_->Stop();
}

void SdlSoundOutput::Shutdown() {
    device_.reset(); // closes within kSoundCloseLimit
}

void SdlSoundOutput::ShutdownNow() {
    if (!device_)
        return;
    device_->Stop();
    // With a zero limit the thread is detached unless it has already ended; either way the
    // destructor's own Close then finds nothing to join and does not wait.
    device_->Close(std::chrono::milliseconds::zero());
    device_.reset();
}

std::optional<SDL_AudioSpec> SdlSoundOutput::DeviceSpec() const {
    if (!device_)
        return std::nullopt;
    return device_->Spec();
}

bool SdlSoundOutput::WaitUntilHeard(SoundDevice::Ticket ticket, Clock::time_point holdUntil) {
    for (;;) {
        const SoundDevice::Status status = device_->Query();
        if (status.settled >= ticket) {
            if (status.settled > ticket || !status.settledPlays)
                return false; // replaced or stopped, refused, unconvertible or given up
            if (status.sounding != ticket || !status.audible)
                return true; // heard to its end
        }
        if (status.stalled || (syncInterrupted_ && syncInterrupted_())) {
            Stop();
            return false;
        }
        const auto now = Clock::now();
        if (now >= holdUntil) // the rest plays on in the background
            return status.phase == SoundDevice::Phase::Open;
        // The fill routine notifies nobody and `audible` also runs out by the clock, so the wait
        // needs this short bound to notice the end of a sound or an interruption.
        device_->WaitForChange(std::min(holdUntil, now + kSyncPollInterval));
    }
}
