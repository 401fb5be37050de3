#pragma once
// Reading a whole profile file without trusting what is at its path (see BoundedFileRead.h).

#include "BoundedFileRead.h"

#include <cstddef>
#include <string>

// Larger files are refused rather than read; no settings file comes anywhere near this.
inline constexpr size_t kMaxProfileFileBytes = 16 * 1024 * 1024;

inline ReadStatus ReadProfileBytes(const std::string& path, std::string& contents) {
    return ReadBoundedFile(path, kMaxProfileFileBytes, contents);
}
