#pragma once
// Finding and loading a part of the program that its start loads only when it is needed (the
// part on Qt, the idle watcher's): beside the executable, as in the build tree, or where the
// installation puts the parts relative to the executable's directory. Never unloaded.

#include <string>

// The part's entry named `entry`; null with `failure` saying why when it cannot be loaded.
void* LoadProgramPartEntry(const char* part, const char* entry, std::string& failure);
