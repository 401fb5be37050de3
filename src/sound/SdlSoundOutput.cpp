#include "SdlSoundOutput.h"

#include "DecodedWave.h"
#include "ProgramInfo.h"
#include "QuietStderr.h"
#include "SoundFileLookup.h"
#include "SoundFileRead.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// Periods the device has to ask for after the one that held the last sample before that sample
// counts as heard: one for the driver to take it, two more for what drivers keep buffered.
constexpr int kHeardAfterPeriods = 3;
constexpr std::chrono::milliseconds kSyncPollInterval{2};
// A device that asks for nothing for this long has stopped; a synchronous call gives up then.
constexpr std::chrono::seconds kStalledDevice{2};

// Locks SDL's device lock, which its thread holds while it calls the fill routine.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

} // namespace

SdlSoundOutput::SdlSoundOutput(const SoundDeviceRequest& request) : request_(request) {}

SdlSoundOutput::~SdlSoundOutput() {
    Shutdown();
}

bool SdlSoundOutput::Play(const char* file, unsigned flags) {
    const auto holdUntil = std::chrono::steady_clock::now() + kSyncHoldLimit;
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
    if (!OpenDevice())
        return false;
    std::unique_ptr<SoundStream> sound = SoundStream::Create(std::move(*wave), deviceSpec_);
    if (!sound)
        return false;

    std::unique_ptr<SoundStream> replaced;
    {
        const DeviceLock lock(device_);
        replaced = std::exchange(sound_, std::move(sound));
        periodsSinceEnd_ = 0;
    }
    replaced.reset(); // a sound cut off, freed outside the lock
    if (flags == SND_ASYNC)
        return true;
    return WaitUntilHeard(holdUntil);
}

bool SdlSoundOutput::IsPlaying() {
    if (device_ == 0)
        return false;
    std::unique_ptr<SoundStream> finished;
    const DeviceLock lock(device_);
    if (SoundAudible())
        return true;
    finished = std::move(sound_);
    return false;
}

void SdlSoundOutput::Stop() {
    if (device_ == 0)
        return;
    std::unique_ptr<SoundStream> stopped;
    const DeviceLock lock(device_);
    stopped = std::move(sound_);
}

void SdlSoundOutput::Shutdown() {
    if (device_ != 0) {
        // Closing waits for SDL's thread to end, so the sound can be freed after.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        sound_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceFailed_ = false;
}

std::optional<SDL_AudioSpec> SdlSoundOutput::DeviceSpec() const {
    if (device_ == 0)
        return std::nullopt;
    return deviceSpec_;
}

void SdlSoundOutput::FillCallback(void* self, Uint8* out, int length) {
    static_cast<SdlSoundOutput*>(self)->Fill(out, length);
}

void SdlSoundOutput::Fill(Uint8* out, int length) {
    ++periods_;
    int filled = 0;
    if (sound_) {
        // Asked again: the previous period has gone to the driver.
        if (sound_->Exhausted() && periodsSinceEnd_ < kHeardAfterPeriods)
            ++periodsSinceEnd_;
        filled = sound_->Fill(out, length);
    }
    std::memset(out + filled, deviceSpec_.silence, static_cast<size_t>(length - filled));
}

bool SdlSoundOutput::OpenDevice() {
    if (device_ != 0)
        return true;
    if (deviceFailed_)
        return false; // do not probe again for every cue
    deviceFailed_ = true;

    // Qt owns the process's signals and the pulse/pipewire stream gets our name.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kProgramTitle);

    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = request_.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(request_.channels);
    wanted.samples = static_cast<Uint16>(request_.frames);
    wanted.callback = &SdlSoundOutput::FillCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    deviceSpec_ = obtained;
    deviceFailed_ = false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlSoundOutput::SoundAudible() const {
    return sound_ && periodsSinceEnd_ < kHeardAfterPeriods;
}

bool SdlSoundOutput::WaitUntilHeard(std::chrono::steady_clock::time_point holdUntil) {
    unsigned long lastPeriods = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    for (;;) {
        unsigned long periods = 0;
        {
            const DeviceLock lock(device_);
            if (!SoundAudible())
                break;
            periods = periods_;
        }
        if (syncInterrupted_ && syncInterrupted_()) {
            Stop();
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= holdUntil)
            return true; // the rest plays on in the background
        if (periods != lastPeriods) {
            lastPeriods = periods;
            lastProgress = now;
        } else if (now - lastProgress > kStalledDevice) {
            Stop();
            return false;
        }
        std::this_thread::sleep_for(kSyncPollInterval);
    }
    ReleaseFinishedSound();
    return true;
}

void SdlSoundOutput::ReleaseFinishedSound() {
    std::unique_ptr<SoundStream> finished;
    const DeviceLock lock(device_);
    if (!SoundAudible())
        finished = std::move(sound_);
}
