#include "IdlePartLoad.h"

#include "IdlePartEntry.h"
#include "ProgramInfo.h"
#include "ProgramPartLoad.h"

#include <cstdio>
#include <string>

namespace {

// As when the part on Qt is missing: the program is not installed whole.
constexpr int kPartMissing = 1;

} // namespace

int RunIdleWatcherPart(uint32_t seconds, const char* argv0) {
    std::string failure;
    const auto run = reinterpret_cast<IdlePartEntry>(
        LoadProgramPartEntry(VANTUSAV_IDLE_PART, kIdlePartEntryName, failure));
    if (!run) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, failure.c_str());
        return kPartMissing;
    }
    return run(seconds, argv0);
}
