#pragma once
// Finding and loading a part of the program that its start loads only when it is needed (the
// part on Qt, the idle watcher's): beside the executable, as in the build tree, or where the
// installation puts the parts relative to the executable's directory. Never unloaded.

#include <string>

// The exit code when a part cannot be found or loaded: the program is not installed whole.
constexpr int kPartMissing = 1;

// Where the part named `part` lies; empty with `failure` saying why when it is in neither place.
std::string FindProgramPart(const char* part, std::string& failure);
// The entry named `entry` of the part at `place`; null with `failure` saying why when it cannot
// be loaded.
void* LoadProgramPartEntry(const std::string& place, const char* entry, std::string& failure);
