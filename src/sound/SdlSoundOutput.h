#pragma once
// The real sound output, on SDL's audio subsystem. Nothing of SDL's audio is touched until
// the first file worth playing; from then to Shutdown a device thread (SoundDevice.h) opens the
// device for each sound that comes while it is closed, and closes it once it has been idle for
// a moment, so that no call here waits for a sound server: only a synchronous sound holds its
// caller, until it has been heard, for kSyncHoldLimit at most. A file is decoded once and kept
// (DecodedWaveCache.h). Call from one thread.

#include "DecodedWaveCache.h"
#include "SoundDevice.h"
#include "SoundOutput.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class SdlSoundOutput : public SoundOutput {
public:
    explicit SdlSoundOutput(const SoundDeviceRequest& request = {});
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Play(const char* file, unsigned flags) override;
    // True while a sound is heard, and while the device is still being opened for one, for
    // kSoundOpenWait at most; false once the device has stalled or been given up.
    bool IsPlaying() override;
    void Stop() override;

    // A synchronous sound stops early, and Play returns false, once `interrupted` says so.
    void SetSyncInterruption(std::function<bool()> interrupted) {
        syncInterrupted_ = std::move(interrupted);
    }
    // Closes the device and SDL's audio subsystem, waiting kSoundCloseLimit at most; forgets an
    // earlier failure to open them.
    void Shutdown();
    // Silences the sound and leaves the device thread to close the device by itself, without
    // waiting for it: for a process that must end now.
    void ShutdownNow();
    // The format the open device works in, nothing while no device is open.
    std::optional<SDL_AudioSpec> DeviceSpec() const;

private:
    // False when the device failed, or was given up before the sound was heard. Returns at
    // `holdUntil` with the sound still playing (or still waiting for the device).
    bool WaitUntilHeard(SoundDevice::Ticket ticket,
                        std::chrono::steady_clock::time_point holdUntil);

    SoundDeviceRequest request_;
    std::unique_ptr<SoundDevice> device_; // from the first sound worth playing to Shutdown
    DecodedWaveCache decoded_;
    std::function<bool()> syncInterrupted_;
};

// While the device is being opened (or closed) for a sound, the sound counts as playing this
// long: a working server opens in a fraction of it, and a hung one holds nobody longer.
inline constexpr std::chrono::milliseconds kSoundOpenWait{1500};
