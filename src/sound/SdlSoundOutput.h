#pragma once
// The real sound output, on SDL's audio subsystem. Nothing of SDL's audio is touched until
// the first file worth playing; then one device is opened and kept open until Shutdown. SDL
// calls the fill routine on its own thread; everything else runs on the GUI thread.

#include "SoundOutput.h"
#include "SoundStream.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What is asked of the device; SDL may give something else, and every sound is converted to
// what it gave.
struct SoundDeviceRequest {
    int rate = 44100;
    int channels = 2;
    int frames = 1024; // per period: about 23 ms at 44.1 kHz
};

class SdlSoundOutput : public SoundOutput {
public:
    explicit SdlSoundOutput(const SoundDeviceRequest& request = {});
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Play(const char* file, unsigned flags) override;
    bool IsPlaying() override;
    void Stop() override;

    // A synchronous sound stops early, and Play returns false, once `interrupted` says so.
    void SetSyncInterruption(std::function<bool()> interrupted) {
        syncInterrupted_ = std::move(interrupted);
    }
    // Closes the device and SDL's audio subsystem; forgets an earlier failure to open them.
    void Shutdown();
    // The format the open device works in, nothing while no device is open.
    std::optional<SDL_AudioSpec> DeviceSpec() const;

private:
    static void FillCallback(void* self, Uint8* out, int length);
    void Fill(Uint8* out, int length);
    bool OpenDevice();
    bool SoundAudible() const; // needs the device lock held
    void ReleaseFinishedSound();
    // False when the device stopped asking for samples before the sound was heard. Returns at
    // `holdUntil` with the sound still playing.
    bool WaitUntilHeard(std::chrono::steady_clock::time_point holdUntil);

    SoundDeviceRequest request_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceSpec_{};
    bool deviceFailed_ = false;
    std::function<bool()> syncInterrupted_;

    // Shared with SDL's thread, under the device lock:
    std::unique_ptr<SoundStream> sound_;
    int periodsSinceEnd_ = 0;
    unsigned long periods_ = 0;
};
