#pragma once
// SDL's audio device, opened, fed and closed on a thread of its own. A sound server that accepts
// the connection and never answers holds SDL's start-up and its device open for a minute or
// more; on this thread that holds nothing but the sound. Every call here returns at once
// (Close waits no longer than it is told); SDL's thread calls the fill routine as ever.
//
// One of these serves one run of the device: once closed, a new one opens the device afresh.
// A thread still stuck in the sound server when Close gives up is left to end by itself, or
// with the process.

#include "DecodedWave.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// What is asked of the device; SDL may give something else, and every sound is converted to
// what it gave.
struct SoundDeviceRequest {
    int rate = 44100;
    int channels = 2;
    int frames = 1024; // per period: about 23 ms at 44.1 kHz
};

class SoundDevice {
public:
    using Clock = std::chrono::steady_clock;
    // Numbers the sounds handed over, from 1.
    using Ticket = unsigned long;

    enum class Phase {
        Opening, // SDL is starting and opening the device (or will as soon as a sound comes)
        Open,
        Failed, // no device: every sound is refused
    };

    struct Status {
        Phase phase = Phase::Opening;
        // The last sound handed over that the thread has dealt with, and whether it plays.
        Ticket settled = 0;
        bool settledPlays = false;
        // A sound was handed over and is not yet playing, nor refused, nor stopped.
        bool waiting = false;
        // The sound in the device has not all been heard yet; which one that is.
        bool audible = false;
        Ticket sounding = 0;
        // When the device last asked for samples (or was opened).
        Clock::time_point lastAsked{};
        // Since when the device is being opened (Opening only).
        Clock::time_point openingSince{};
    };

    explicit SoundDevice(const SoundDeviceRequest& request);
    // Closes as Close does, with the limit below.
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Hands `wave` to the device thread, which opens the device if need be and then plays it
    // instead of whatever plays. Returns its ticket.
    Ticket Submit(DecodedWave wave);
    // Silences the device at once and forgets a sound not yet playing.
    void Stop();
    Status Query();
    // Waits until the status changes or `until`, whichever is first.
    void WaitForChange(Clock::time_point until);
    // Ends the thread; the device and SDL's audio subsystem are closed when it was open. Waits
    // for that at most `limit`; true when the thread has ended.
    bool Close(std::chrono::milliseconds limit);
    // The format of the open device; nothing unless the phase is Open.
    std::optional<SDL_AudioSpec> Spec();

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// How long the destructor lets the device close: at exit a hung sound server must not hold the
// process, and a working one closes in a few milliseconds.
inline constexpr std::chrono::milliseconds kSoundCloseLimit{500};
