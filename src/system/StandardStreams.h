#pragma once
// Starters such as xautolock may run the program with standard input, output or error
// closed. The next file opened would then take that number, and whatever is printed there
// later (by Qt, by a library) would land in it: the lock file, or the X connection itself.

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
void EnsureStandardStreams();
