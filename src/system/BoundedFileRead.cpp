#include "BoundedFileRead.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

bool IsReadableRegularFile(const struct stat& info, size_t maxBytes) {
    return S_ISREG(info.st_mode) && info.st_size >= 0 &&
           static_cast<unsigned long long>(info.st_size) <= maxBytes;
}

ReadStatus StatusForOpenError(int error) {
    return (error == ENOENT || error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Refused;
}

} // namespace

ReadStatus ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& contents) {
    contents.clear();
    if (path.empty())
        return ReadStatus::Missing;
    // Look before opening: opening a device can have effects of its own.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return StatusForOpenError(errno);
    if (!IsReadableRegularFile(info, maxBytes))
        return ReadStatus::Refused;

    // O_NONBLOCK: should the path turn into a FIFO after the look, the open still returns.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return StatusForOpenError(errno);
    if (fstat(file.get(), &info) != 0 || !IsReadableRegularFile(info, maxBytes))
        return ReadStatus::Refused;

    contents.reserve(static_cast<size_t>(info.st_size));
    char chunk[kChunkBytes];
    for (;;) {
        const ssize_t got = read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            contents.clear();
            return ReadStatus::Refused;
        }
        if (got == 0)
            return ReadStatus::Ok;
        if (contents.size() + static_cast<size_t>(got) > maxBytes) {
            contents.clear(); // it grew past the limit while we read
            return ReadStatus::Refused;
        }
        contents.append(chunk, static_cast<size_t>(got));
    }
}
