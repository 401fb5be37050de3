#pragma once
// Reads a whole file without trusting what is at its path: only a regular file of a bounded
// size is read, and nothing at the path (a FIFO, a device) can make the read block.

#include <cstddef>
#include <string>

enum class ReadStatus {
    Ok,      // contents filled
    Missing, // nothing at the path (or a dangling link)
    Refused, // something is there, but not a readable regular file of at most maxBytes
};

// `contents` is empty unless the result is Ok.
ReadStatus ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& contents);
