#pragma once
// SDL's audio device, opened, fed and closed on a thread of its own. A sound server that accepts
// the connection and never answers holds SDL's start-up and its device open for a minute or
// more; on this thread that holds nothing but the sound. Every call here returns at once
// (Close waits no longer than it is told); SDL's thread calls the fill routine as ever.
//
// The device is open only while there is something to play: it is opened (with SDL's audio
// subsystem) for a sound and closed again when nothing has played for kIdleDeviceClose, so that
// a silent saver keeps no stream on the sound server. A device that is lost, stalls or never
// starts is given up for that sound only; a sound server that restarts or comes late is met by
// the next open. After a failed open, sounds are refused for a while (longer after each failure)
// instead of probing for every one.
//
// A thread still stuck in the sound server when Close gives up is left to end by itself, or
// with the process.

#include "DecodedWave.h"
#include "Hook.h"

#include <SDL.h>

#include <chrono>
#include <functional>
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
        Closed, // no device: the next sound opens it
        Busy,   // SDL is starting and opening the device, or closing it
        Open,
        Failed, // the last open failed: sounds are refused until retryAt
    };

    struct Status {
        Phase phase = Phase::Closed;
        // Since when the phase is Busy.
        Clock::time_point busySince{};
        // Failed: sounds handed over before this are refused unplayed.
        Clock::time_point retryAt{};
        // The last sound handed over that the thread has dealt with, and whether it plays (false
        // as well once its device was given up).
        Ticket settled = 0;
        bool settledPlays = false;
        // A sound was handed over and is not yet playing, nor refused, nor stopped.
        bool waiting = false;
        // The sound in the device has not all been heard yet; which one that is.
        bool audible = false;
        Ticket sounding = 0;
        // The open device has stopped asking for samples, or is being given up: nothing in it
        // will be heard.
        bool stalled = false;
    };

    explicit SoundDevice(const SoundDeviceRequest& request);
    // Closes as Close does, with the limit below.
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Hands `wave` to the device thread, which opens the device if need be and then plays it
    // instead of whatever plays. Returns its ticket.
    Ticket Submit(std::shared_ptr<const DecodedWave> wave);
    // Silences the device at once and forgets a sound not yet playing.
    void Stop();
    Status Query();
    // Waits until the status changes or `until`, whichever is first.
    void WaitForChange(Clock::time_point until);
    // Ends the thread; the device and SDL's audio subsystem are closed when it was open. Waits
    // for that at most `limit` (zero: not at all); true when the thread has ended.
    bool Close(std::chrono::milliseconds limit);
    // The format of the open device; nothing unless the phase is Open.
    std::optional<SDL_AudioSpec> Spec();

    struct Shared; // between the caller, the device thread and SDL's thread

private:
    static void Run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// How long the destructor lets the device close: at exit a hung sound server must not hold the
// process, and a working one closes in a few milliseconds.
inline constexpr std::chrono::milliseconds kSoundCloseLimit{500};
// The open device is closed once nothing has played for this long; the next sound opens it
// again in a few milliseconds.
inline constexpr std::chrono::seconds kIdleDeviceClose{1};
// A device that asks for nothing for this long once it has started taking samples has stalled,
// and one that has not started this long after its open never will: either is given up.
inline constexpr std::chrono::seconds kStalledDevice{1};
inline constexpr std::chrono::seconds kDeviceNeverStarted{5};
// After a failed open no sound tries again for this long, doubled after each further failure
// up to the most; an open that works starts again from the first.
inline constexpr std::chrono::seconds kFirstRetryWait{1};
inline constexpr std::chrono::seconds kLongestRetryWait{30};

// Called on the device thread while a sound is converted for the device, outside every lock:
// tests hold the conversion there to act in the middle of it.
extern THook<std::function<void()>> SoundConversionHook;
