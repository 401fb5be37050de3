#pragma once
// Reads a sound file into memory without trusting what is at its path (see BoundedFileRead.h).

#include "BoundedFileRead.h"

#include <cstddef>
#include <string>

// A cue of a few seconds is far smaller; anything bigger is refused unread.
inline constexpr size_t kMaxSoundFileBytes = 16 * 1024 * 1024;

// False, with `bytes` empty, for anything missing, unreadable, not a regular file or too big.
inline bool ReadSoundFileBytes(const std::string& path, std::string& bytes) {
    return ReadBoundedFile(path, kMaxSoundFileBytes, bytes) == ReadStatus::Ok;
}
