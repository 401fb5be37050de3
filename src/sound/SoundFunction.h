#pragma once
// Our stand-in for the system's sound function: plays a wave file, waiting for it or not.
// Every call goes to the current SoundOutput, which is the real one (SDL) unless a test has
// installed its own. Call from the GUI thread only.

#include "Hook.h"

#include <chrono>
#include <functional>

inline constexpr unsigned SND_SYNC = 0;  // return only when the sound has finished playing
inline constexpr unsigned SND_ASYNC = 1; // return at once; play in the background
// A synchronous sound holds its caller no longer than this (the saver's window waits for the
// start cue); what is left of a longer one plays on in the background.
inline constexpr std::chrono::seconds kSyncHoldLimit{5};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // True when the sound was started (SND_ASYNC) or played to its end or past kSyncHoldLimit
    // (SND_SYNC). False for a
    // flag value other than SND_SYNC or SND_ASYNC, which changes nothing, and for a file that
    // cannot be played; such a call leaves a sound already playing alone.
    virtual bool Play(const char* file, unsigned flags) = 0;
    virtual bool IsPlaying() = 0; // a sound is still being heard
    virtual void Stop() = 0;
};

bool sndPlaySound(const char* file, unsigned flags);

// An output here takes every call instead of the real one; its owner keeps it alive meanwhile.
extern THook<SoundOutput*> SoundOutputHook;
SoundOutput& CurrentSoundOutput();

// A synchronous sound stops early, and sndPlaySound returns, once `interrupted` says so (for
// instance when the program has been asked to end). Empty: it always plays to its end.
void SetSyncInterruption(std::function<bool()> interrupted);
bool SyncInterrupted();

// At exit: lets a playing sound finish, but stops it after `limit`.
void WaitForSoundEnd(std::chrono::milliseconds limit);
// Closes the real output's device and its part of SDL; a later Play opens them again.
void ShutdownSound();
