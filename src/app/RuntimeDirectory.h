#pragma once
// The user's runtime directory for a process started without XDG_RUNTIME_DIR (a saver host
// such as mate-screensaver passes on only a few variables): the sound library finds the sound
// server there, Qt and the lock the compositor's socket.

#include <string>
#include <sys/types.h>

// "<base>/<uid>" when it is a directory (not a link) of user `uid` that no one else may enter
// (mode 0700); empty otherwise.
std::string StandardRuntimeDirectory(const std::string& base, uid_t uid);

// Sets XDG_RUNTIME_DIR for this process to /run/user/UID when it is unset or empty and that
// directory is this user's own. Call it before anything reads the variable.
void UseStandardRuntimeDirectoryWhenUnset();
