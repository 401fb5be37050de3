#include "QtProgramLoad.h"

#include "SoundFileLookup.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

QtProgramEntry LoadQtProgram(std::string& failure) {
    // The one place that tells where the program lies, which the sound files are looked up
    // beside too.
    const std::string directory = ExecutableDirectory() + "/";
    if (directory == "/") {
        failure = "cannot tell where the program lies";
        return nullptr;
    }
    const std::vector<std::string> places{
        directory + VANTUSAV_QT_PART,
        directory + VANTUSAV_QT_PART_FROM_BINDIR "/" VANTUSAV_QT_PART,
    };
    failure.clear();
    for (const std::string& place : places) {
        if (access(place.c_str(), F_OK) != 0)
            continue;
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
    failure = std::string(VANTUSAV_QT_PART) + " is missing (looked in " + places[0] + " and " +
              places[1] + ")";
    return nullptr;
}
