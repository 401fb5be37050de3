#pragma once
// The stored speed as the creation handler takes it, and what it tells the start-up before the
// window exists. Nothing of Qt: the program decides with it before loading Qt.

#include <cstdint>
#include <string>

namespace Unit1 {

// The speed stored in `file` into `speed`, made even: the one rule for the creation handler and
// for the start-up's guess at it. A check that fails raises with what it had set.
void TakeStoredSpeed(const std::string& file, int16_t& speed);

} // namespace Unit1

// Whether the program, started now, is a saver whose creation handler gets through to the
// full-screen presentation (before the window exists, so that Qt can be started for it).
bool SaverReachesFullScreen();
