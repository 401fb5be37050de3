#pragma once
// Loading the program's part on Qt (vantusav-qt.so), where ProgramPartLoad.h finds the parts.

#include "QtProgramEntry.h"

#include <string>

// The part's entry; null with `failure` saying why when it cannot be loaded.
QtProgramEntry LoadQtProgram(std::string& failure);
