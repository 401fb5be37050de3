#pragma once
// How the program's start calls its part on Qt (vantusav-qt.so).

struct QtProgramStart;

// The part on Qt: runs the program from `start` and gives its exit code.
using QtProgramEntry = int (*)(QtProgramStart& start);
// The name the part gives its entry.
inline constexpr char kQtProgramEntryName[] = "VantusavRunOnQt";
