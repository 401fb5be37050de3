#pragma once
// Whether a directory is one user's alone: where that user's sockets (a sound server's, a
// compositor's) and locks can be trusted to be the user's own.

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// True when `info` is of a directory of user `uid` that no one else may enter (mode 0700): what
// is in it, only that user (and root) can open.
bool IsPrivateDirectory(const struct stat& info, uid_t uid);

// The same for `path`, which must be that directory itself (not a link).
bool IsPrivateDirectory(const std::string& path, uid_t uid);
