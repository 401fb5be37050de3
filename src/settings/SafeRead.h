#pragma once
// Reading a whole profile file without trusting what is at its path: only a regular file of a
// bounded size is read, and nothing at the path can make the read block.

#include <cstddef>
#include <string>

// Larger files are refused rather than read; no settings file comes anywhere near this.
inline constexpr size_t kMaxProfileFileBytes = 16 * 1024 * 1024;

enum class ReadStatus {
    Ok,      // contents filled
    Missing, // nothing at the path (or a dangling link)
    Refused, // something is there, but not a readable regular file within the limit
};

ReadStatus ReadProfileBytes(const std::string& path, std::string& contents);
