#include "QtProgramLoad.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace {

// The directory of the running executable, with its final '/'; empty when it cannot be told.
std::string ExecutableDirectory() {
    std::array<char, PATH_MAX> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    const std::string exe(path.data(), static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

} // namespace

std::string FindQtProgram(std::string& failure) {
    const std::string directory = ExecutableDirectory();
    if (directory.empty()) {
        failure = "cannot tell where the program lies";
        return {};
    }
    const std::vector<std::string> places{
        directory + VANTUSAV_QT_PART,
        directory + VANTUSAV_QT_PART_FROM_BINDIR "/" VANTUSAV_QT_PART,
    };
    failure.clear();
    for (const std::string& place : places)
        if (access(place.c_str(), F_OK) == 0)
            return place;
    failure = std::string(VANTUSAV_QT_PART) + " is missing (looked in " + places[0] + " and " +
              places[1] + ")";
    return {};
}

QtProgramEntry LoadQtProgram(const std::string& place, std::string& failure) {
    // Never unloaded: the program ends with it.
    void* part = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!part) {
        const char* error = dlerror();
        failure = error ? error : place + ": cannot be loaded";
        return nullptr;
    }
    auto* entry = reinterpret_cast<QtProgramEntry>(dlsym(part, kQtProgramEntryName));
    if (!entry)
        failure = place + " has no entry " + kQtProgramEntryName;
    return entry;
}
