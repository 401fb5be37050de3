#pragma once
// Reads a sound file into memory without trusting what is at its path: only a regular file of
// at most kMaxSoundFileBytes is read, and nothing there (a FIFO, a device) can make it block.

#include <cstddef>
#include <string>
#include <vector>

// A cue of a few seconds is far smaller; anything bigger is refused unread.
inline constexpr size_t kMaxSoundFileBytes = 16 * 1024 * 1024;

// False, with `bytes` empty, for anything missing, unreadable, not a regular file or too big.
bool ReadSoundFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
