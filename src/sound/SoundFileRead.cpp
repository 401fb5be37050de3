#include "SoundFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

bool IsPlayableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size >= 0 &&
           static_cast<unsigned long long>(info.st_size) <= kMaxSoundFileBytes;
}

// Closes the descriptor on every way out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        // O_NONBLOCK: a FIFO put there after the look below still cannot block the open.
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

bool ReadAll(int fd, std::vector<unsigned char>& bytes) {
    unsigned char chunk[kChunkBytes];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<size_t>(got) > kMaxSoundFileBytes)
            return false; // it grew past the limit while we read
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

} // namespace

bool ReadSoundFileBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (path.empty())
        return false;
    // Look before opening: opening a device can have effects of its own.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !IsPlayableFile(info))
        return false;

    const OpenFile file(path);
    if (file.fd() < 0)
        return false;
    // What was opened is what counts; the path may have changed since the look.
    if (fstat(file.fd(), &info) != 0 || !IsPlayableFile(info))
        return false;

    bytes.reserve(static_cast<size_t>(info.st_size));
    if (!ReadAll(file.fd(), bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}
