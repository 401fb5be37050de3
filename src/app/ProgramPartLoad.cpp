#include "ProgramPartLoad.h"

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

void* LoadProgramPartEntry(const char* part, const char* entry, std::string& failure) {
    const std::string directory = ExecutableDirectory();
    if (directory.empty()) {
        failure = "cannot tell where the program lies";
        return nullptr;
    }
    const std::vector<std::string> places{
        directory + part,
        directory + VANTUSAV_PART_FROM_BINDIR "/" + part,
    };
    failure.clear();
    for (const std::string& place : places) {
        if (access(place.c_str(), F_OK) != 0)
            continue;
        // Never unloaded: the program ends with it.
        void* loaded = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            const char* error = dlerror();
            failure = error ? error : place + ": cannot be loaded";
            return nullptr;
        }
        void* found = dlsym(loaded, entry);
        if (!found)
            failure = place + " has no entry " + entry;
        return found;
    }
    failure = std::string(part) + " is missing (looked in " + places[0] + " and " + places[1] + ")";
    return nullptr;
}
