#include "QtProgramLoad.h"

#include "ProgramPartLoad.h"

QtProgramEntry LoadQtProgram(std::string& failure) {
    return reinterpret_cast<QtProgramEntry>(
        LoadProgramPartEntry(VANTUSAV_QT_PART, kQtProgramEntryName, failure));
}
