/*
 * Fills in XDG_RUNTIME_DIR from the user's directory under /run/user when the environment lacks
 * it, after checking that the directory is private to that user.
 */
#include "RuntimeDirectory.h"

#include "PrivateDirectory.h"

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr char kVariable[] = "XDG_RUNTIME_DIR";
constexpr char kStandardBase[] = "/run/user";

} // namespace

std::string StandardRuntimeDirectory(const std::string& base, uid_t uid) {
    const std::string path = base + "/" + std::to_string(uid);
    return IsPrivateDirectory(path, uid) ? path : std::string();
}

void UseStandardRuntimeDirectoryWhenUnset() {
    const char* set = std::getenv(kVariable);
    if (set != nullptr && set[0] != '\0')
        return;
    const std::string found = StandardRuntimeDirectory(kStandardBase, geteuid());
    // The 1 overwrites, which a variable set but empty needs.
    if (!found.empty())
        setenv(kVariable, found.c_str(), 1);
}
