#pragma once
// Finding and loading the program's part on Qt (vantusav-qt.so), where ProgramPartLoad.h finds
// the parts.

#include "QtProgramEntry.h"

#include <string>

// Where the part lies; empty with `failure` saying why when it is in neither place.
std::string FindQtProgram(std::string& failure);
// The entry of the part at `place`; null with `failure` saying why when it cannot be loaded.
QtProgramEntry LoadQtProgram(const std::string& place, std::string& failure);
