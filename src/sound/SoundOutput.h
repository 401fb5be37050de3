#pragma once
// What plays a wave file: the flags of the sound function and the interface every sound output
// (the real one on SDL, a test's recorder) implements. Knows nothing of which output is in use.

#include <chrono>

inline constexpr unsigned SND_SYNC = 0;  // return only when the sound has finished playing
inline constexpr unsigned SND_ASYNC = 1; // return at once; play in the background
// A synchronous sound holds its caller no longer than this (the saver's window waits for the
// start cue); what is left of a longer one plays on in the background.
inline constexpr std::chrono::seconds kSyncHoldLimit{5};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // True when the sound was started (SND_ASYNC: handed to a device that has not just failed to
    // open, which may still be opening) or heard to its end or played past kSyncHoldLimit
    // (SND_SYNC). False for a
    // flag value other than SND_SYNC or SND_ASYNC, which changes nothing, and for a file that
    // cannot be played; such a call leaves a sound already playing alone.
    virtual bool Play(const char* file, unsigned flags) = 0;
    virtual bool IsPlaying() = 0; // a sound is still being heard
    virtual void Stop() = 0;
};
