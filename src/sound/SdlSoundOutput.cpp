/*
 * Turns a file name into a decoded wave and hands it to a SoundDevice, which identifies it by a
 * ticket. What has become of a sound is learned by querying the device's status, so the waiting
 * and the time limits are worked out here from its phase, tickets and times. A failed device is
 * kept, and refuses later sounds, until Shutdown drops it.
 */
#include "SdlSoundOutput.h"

#include "DecodedWave.h"
#include "SoundFileLookup.h"
#include "SoundFileRead.h"

#include <algorithm>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kSyncPollInterval{2};

bool Stalled(const SoundDevice::Status& status, Clock::time_point now) {
    return now - status.lastAsked > kStalledDevice;
}

} // namespace

SdlSoundOutput::SdlSoundOutput(const SoundDeviceRequest& request) : request_(request) {}

SdlSoundOutput::~SdlSoundOutput() {
    Shutdown();
}

bool SdlSoundOutput::Play(const char* file, unsigned flags) {
    // Taken before the file is read and decoded, so that this work counts towards the hold limit.
    const auto holdUntil = Clock::now() + kSyncHoldLimit;
    // The flags must equal one of the two values; a combination with other bits is refused.
    if (flags != SND_SYNC && flags != SND_ASYNC)
        return false;
    if (file == nullptr)
        return false;
    std::string bytes;
    if (!ReadSoundFileBytes(ResolveSoundFile(file), bytes))
        return false;
    std::optional<DecodedWave> wave = DecodedWave::FromBytes(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    bytes = {}; // the decoded samples are all that is needed now
    if (!wave)
        return false;
    if (!device_)
        device_ = std::make_unique<SoundDevice>(request_);
    else if (device_->Query().phase == SoundDevice::Phase::Failed)
        return false; // do not probe again for every cue
    const SoundDevice::Ticket ticket = device_->Submit(std::move(*wave));
    if (flags == SND_ASYNC)
        return true;
    return WaitUntilHeard(ticket, holdUntil);
}

bool SdlSoundOutput::IsPlaying() {
    if (!device_)
        return false;
    const SoundDevice::Status status = device_->Query();
    const auto now = Clock::now();
    switch (status.phase) {
    case SoundDevice::Phase::Failed:
        return false;
    case SoundDevice::Phase::Opening:
        // An opening device is timed from openingSince; the stall test applies only once it is
        // open.
        return status.waiting && now - status.openingSince < kSoundOpenWait;
    case SoundDevice::Phase::Open:
        return (status.waiting || status.audible) && !Stalled(status, now);
    }
    return false;
}

void SdlSoundOutput::Stop() {
    if (device_)
        device_->Stop();
}

void SdlSoundOutput::Shutdown() {
    device_.reset(); // closes within kSoundCloseLimit
}

std::optional<SDL_AudioSpec> SdlSoundOutput::DeviceSpec() const {
    if (!device_)
        return std::nullopt;
    return device_->Spec();
}

bool SdlSoundOutput::WaitUntilHeard(SoundDevice::Ticket ticket, Clock::time_point holdUntil) {
    for (;;) {
        const SoundDevice::Status status = device_->Query();
        if (status.phase == SoundDevice::Phase::Failed)
            return false;
        // When the ticket is settled and still sounding, neither return below applies and the loop
        // waits on for the end.
        if (status.settled >= ticket) {
            if (status.settled > ticket || !status.settledPlays)
                return false; // replaced or stopped, or it could not be converted
            if (status.sounding != ticket || !status.audible)
                return true; // heard to its end
        }
        // Asked after the settled test, so a sound already heard to its end still gives true.
        if (syncInterrupted_ && syncInterrupted_()) {
            Stop();
            return false;
        }
        const auto now = Clock::now();
        // At the limit an open device counts as success, while one still opening gives false.
        if (now >= holdUntil) // the rest plays on in the background
            return status.phase == SoundDevice::Phase::Open;
        if (status.phase == SoundDevice::Phase::Open && Stalled(status, now)) {
            Stop();
            return false;
        }
        // The wait is kept to 2 ms at most so that the interruption and the clock are looked at
        // again even when the device reports no change.
        device_->WaitForChange(std::min(holdUntil, now + kSyncPollInterval));
    }
}
