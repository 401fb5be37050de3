#include "AtomicWrite.h"

#include "FileDescriptor.h"
#include "LinkTarget.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kTempSuffix[] = ".XXXXXX";

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // no progress, and no reason given
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// So that the rename itself survives a crash; the file is already safe, so failures are ignored.
void SyncDirectory(const std::string& directory) {
    FileDescriptor dir(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        fsync(dir.get());
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view contents, mode_t mode) {
    const std::string directory = DirectoryOf(path);
    // Hidden, and named after the file, so that a leftover from a power cut is recognisable.
    const std::string pattern = directory + "/." + BaseNameOf(path) + kTempSuffix;
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    FileDescriptor temp(mkstemp(tempName.data()));
    if (!temp.valid())
        return false;

    const bool written =
        fchmod(temp.get(), mode) == 0 && WriteAll(temp.get(), contents) && fsync(temp.get()) == 0;
    const bool closed = temp.Close();
    if (!written || !closed || rename(tempName.data(), path.c_str()) != 0) {
        const int error = errno;
        unlink(tempName.data());
        errno = error;
        return false;
    }
    SyncDirectory(directory);
    return true;
}
