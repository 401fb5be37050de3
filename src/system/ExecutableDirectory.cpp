/*
 * Resolves the /proc link to the running program and cuts the file name off.
 */
#include "ExecutableDirectory.h"

#include <unistd.h>

#include <climits>

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink truncates silently, so a completely filled buffer may hold a cut path and counts as
    // failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    const std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
