/*
 * Routes sound calls to a hooked replacement or to one lazily built SDL output. Playing and
 * waiting go through CurrentSoundOutput, while the interruption and both shutdowns address the
 * real output even when a replacement is installed.
 */
#include "SoundFunction.h"

#include "SdlSoundOutput.h"

#include <thread>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kEndPollInterval{10};

SdlSoundOutput& RealOutput() {
    // Built on first use and closed at exit; it touches SDL only when a sound is played.
    static SdlSoundOutput output;
    return output;
}

} // namespace

bool sndPlaySound(const char* file, unsigned flags) {
    return CurrentSoundOutput().Play(file, flags);
}

THook<SoundOutput*> SoundOutputHook;

SoundOutput& CurrentSoundOutput() {
    if (SoundOutput* replacement = SoundOutputHook.Get())
        return *replacement;
    return RealOutput();
}

void SetSyncInterruption(std::function<bool()> interrupted) {
    RealOutput().SetSyncInterruption(std::move(interrupted));
}

void WaitForSoundEnd(std::chrono::milliseconds limit) {
    // Chosen once, so the polling and the Stop reach the same output.
    SoundOutput& output = CurrentSoundOutput();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output.IsPlaying()) {
        // With a zero limit, a playing sound is stopped at the first check.
        if (std::chrono::steady_clock::now() >= deadline) {
            output.Stop();
            return;
        }
        std::this_thread::sleep_for(kEndPollInterval);
    }
}

void ShutdownSound() {
    RealOutput().Shutdown();
}

void ShutdownSoundNow() {
    RealOutput().ShutdownNow();
}
