#pragma once
// Where a cue's file name points. A name with a '/' is a path and used as it is. A bare name
// such as "vorbel.wav" is looked for in the working directory, then beside the executable
// (the build tree), then in <exe dir>/../share/vantusav (the installed data directory); the
// first regular file found wins.

#include <string>

// The path to open, or an empty string when a bare name is found nowhere.
std::string ResolveSoundFile(const std::string& name, const std::string& executableDir);
// The same with the directory of the running executable.
std::string ResolveSoundFile(const std::string& name);
