#pragma once
// Our stand-in for the system's sound function: plays a wave file, waiting for it or not.
// Every call goes to the current SoundOutput, which is the real one (SDL) unless a test has
// installed its own. Call from the GUI thread only.

#include "Hook.h"
#include "SoundOutput.h"

#include <chrono>
#include <functional>

bool sndPlaySound(const char* file, unsigned flags);

// An output here takes every call instead of the real one; its owner keeps it alive meanwhile.
extern THook<SoundOutput*> SoundOutputHook;
SoundOutput& CurrentSoundOutput();

// A synchronous sound on the real output stops early, and sndPlaySound returns, once
// `interrupted` says so (for instance when the program has been asked to end). Empty: it
// always plays to its end (or to the hold limit).
void SetSyncInterruption(std::function<bool()> interrupted);

// At exit: lets a playing sound finish, but stops it after `limit`.
void WaitForSoundEnd(std::chrono::milliseconds limit);
// Closes the real output's device and its part of SDL, waiting a moment at most: a sound server
// that hangs does not hold the exit. A later Play opens them again.
void ShutdownSound();
// Silences the real output and lets its device close by itself, waiting for nothing: for a
// process that has to end at once (the sound is cut short).
void ShutdownSoundNow();
