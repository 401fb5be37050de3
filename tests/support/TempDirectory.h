#pragma once
// A new private directory under $TMPDIR (or /tmp when that is not an absolute path), for a test
// or a benchmark to make and remove as its own.

#include <cstdlib>
#include <string>

// "<base>/<prefix>.XXXXXX" made by mkdtemp; empty when it could not be made.
inline std::string MakeTempDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base && base[0] == '/' ? base : "/tmp") + "/" + prefix + ".XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}
