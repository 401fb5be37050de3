#pragma once
// Whether a directory is one user's alone: where that user's sockets (a sound server's, a
// compositor's) can be trusted to be the user's own.

#include <string>
#include <sys/types.h>

// True when `path` is a directory (not a link) of user `uid` that no one else may enter (mode
// 0700).
bool IsPrivateDirectory(const std::string& path, uid_t uid);
