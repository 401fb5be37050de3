/*
 * Finds the file behind a cue's name by probing candidates in turn; the one-argument overload only
 * supplies the running executable's directory.
 */
#include "SoundFileLookup.h"

#include "ExecutableDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSharedDataDir = "/../share/vantusav/";

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string ResolveSoundFile(const std::string& name, const std::string& executableDir) {
    if (name.empty())
        return {};
    // Returned unprobed: a path to a missing file comes back unchanged.
    if (name.find('/') != std::string::npos)
        return name;
    if (IsRegularFile(name))
        return name;
    if (executableDir.empty())
        return {};
    for (const std::string& candidate :
         {executableDir + "/" + name, executableDir + kSharedDataDir + name}) {
        if (IsRegularFile(candidate))
            return candidate;
    }
    return {};
}

std::string ResolveSoundFile(const std::string& name) {
    return ResolveSoundFile(name, ExecutableDirectory());
}
