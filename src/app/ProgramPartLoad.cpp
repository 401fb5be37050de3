/*
 * Finds a shared library in one of two places relative to the executable, and resolves a named
 * entry in it. Finding loads nothing, so the two steps can be taken apart.
 */
#include "ProgramPartLoad.h"

#include "ExecutableDirectory.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

std::string FindProgramPart(const char* part, std::string& failure) {
    const std::string found = ExecutableDirectory();
    if (found.empty()) {
        failure = "cannot tell where the program lies";
        return {};
    }
    const std::string directory = found + "/";
    const std::vector<std::string> places{
        directory + part,
        directory + VANTUSAV_PART_FROM_BINDIR "/" + part,
    };
    failure.clear();
    // Only existence is tested: the first file found is the answer, even if dlopen then refuses
    // it.
    for (const std::string& place : places)
        if (access(place.c_str(), F_OK) == 0)
            return place;
    failure = std::string(part) + " is missing (looked in " + places[0] + " and " + places[1] + ")";
    return {};
}

// A success leaves `failure` as it was, so callers must go by the returned pointer.
void* LoadProgramPartEntry(const std::string& place, const char* entry, std::string& failure) {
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
