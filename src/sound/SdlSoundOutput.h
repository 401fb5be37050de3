#pragma once
// The real sound output, on SDL's audio subsystem. Nothing of SDL's audio is touched until
// the first file worth playing; then one device is opened and kept open until Shutdown. The
// device is opened, fed and closed on a thread of its own (SoundDevice.h), so that no call here
// waits for a sound server: only a synchronous sound holds its caller, for kSyncHoldLimit at
// most. Call from one thread.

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
    // kSoundOpenWait at most; false once the device has stopped asking for samples.
    bool IsPlaying() override;
    void Stop() override;

    // A synchronous sound stops early, and Play returns false, once `interrupted` says so.
    void SetSyncInterruption(std::function<bool()> interrupted) {
        syncInterrupted_ = std::move(interrupted);
    }
    // Closes the device and SDL's audio subsystem, waiting kSoundCloseLimit at most; forgets an
    // earlier failure to open them.
    void Shutdown();
    // The format the open device works in, nothing while no device is open.
    std::optional<SDL_AudioSpec> DeviceSpec() const;

private:
    // False when the device failed, or stopped asking for samples before the sound was heard.
    // Returns at `holdUntil` with the sound still playing (or still waiting for the device).
    bool WaitUntilHeard(SoundDevice::Ticket ticket,
                        std::chrono::steady_clock::time_point holdUntil);

    SoundDeviceRequest request_;
    std::unique_ptr<SoundDevice> device_; // from the first sound worth playing to Shutdown
    std::function<bool()> syncInterrupted_;
};

// While the device is being opened for a sound, the sound counts as playing this long: a
// working server opens in a fraction of it, and a hung one holds nobody longer.
inline constexpr std::chrono::milliseconds kSoundOpenWait{1500};
// A device that asks for nothing for this long has stopped: its sound is not heard.
inline constexpr std::chrono::seconds kStalledDevice{1};
