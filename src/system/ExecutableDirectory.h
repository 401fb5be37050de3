#pragma once
// Where the running executable lies: the program's parts and its data are looked up from there.

#include <string>

// Directory of /proc/self/exe, without its final '/' ("/" itself for the root), or an empty
// string when it cannot be read.
std::string ExecutableDirectory();
