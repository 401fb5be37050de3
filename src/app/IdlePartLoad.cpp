#include "IdlePartLoad.h"

#include "IdlePartEntry.h"
#include "ProgramInfo.h"
#include "ProgramPartLoad.h"

#include <cstdio>
#include <string>

int RunIdleWatcherPart(uint32_t seconds, const char* argv0) {
    std::string failure;
    const std::string place = FindProgramPart(VANTUSAV_IDLE_PART, failure);
    const auto run = place.empty() ? nullptr
                                   : reinterpret_cast<IdlePartEntry>(
                                         LoadProgramPartEntry(place, kIdlePartEntryName, failure));
    if (!run) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, failure.c_str());
        return kPartMissing;
    }
    return run(seconds, argv0);
}
