/*
 * Builds the settings file's path from the environment and asks the user database only when HOME
 * gives nothing. It creates and checks nothing on disk, so the path may name a file that does not
 * exist.
 */
#include "SettingsPath.h"

#include "Settings.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kConfigDirectory[] = ".config";
// Used when sysconf does not know the size of a password entry.
constexpr long kFallbackPasswdBuffer = 16 * 1024;
constexpr size_t kMaxPasswdBuffer = 1024 * 1024;

std::string InDirectory(std::string directory, const char* name) {
    // Leaves one slash at the join: "/home/a//" and "x" give "/home/a/x", and "/" gives "/x".
    while (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    return directory + "/" + name;
}

std::string PasswdHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = kFallbackPasswdBuffer;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit, so the lookup is repeated with twice the room, up to the
    // limit.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < kMaxPasswdBuffer)
        buffer.resize(buffer.size() * 2);
    // A user without an entry is reported as error 0 with a null result, so both are tested.
    if (error != 0 || found == nullptr || found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

} // namespace

std::string SettingsFilePath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return InDirectory(configHome, settings::kFileName);

    const char* homeVariable = std::getenv("HOME");
    const std::string home =
        (homeVariable != nullptr && homeVariable[0] != '\0') ? homeVariable : PasswdHome();
    if (home.empty())
        return {};
    return InDirectory(InDirectory(home, kConfigDirectory), settings::kFileName);
}
