#include "QtProgramLoad.h"

#include "ProgramPartLoad.h"

std::string FindQtProgram(std::string& failure) {
    return FindProgramPart(VANTUSAV_QT_PART, failure);
}

QtProgramEntry LoadQtProgram(const std::string& place, std::string& failure) {
    return reinterpret_cast<QtProgramEntry>(
        LoadProgramPartEntry(place, kQtProgramEntryName, failure));
}
