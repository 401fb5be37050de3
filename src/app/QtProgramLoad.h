#pragma once
// Finding and loading the program's part on Qt (vantusav-qt.so): beside the executable, as in
// the build tree, or where the installation puts it relative to the executable's directory.

#include "QtProgramEntry.h"

#include <string>

// The part's entry; null with `failure` saying why when it cannot be loaded.
QtProgramEntry LoadQtProgram(std::string& failure);
