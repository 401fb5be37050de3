#pragma once
// The stored settings as the creation handler takes them, and what the stored speed tells the
// start-up before the window exists. Nothing of Qt: the program decides with it before loading
// Qt, and reads the settings file once, there.

#include "Settings.h"

#include <cstdint>
#include <string>

namespace Unit1 {

// The speed as stored into `speed`, made even: the one rule for the creation handler and for
// the start-up's guess at it. A check that fails raises with what it had set.
void TakeStoredSpeed(uint16_t stored, int16_t& speed);

// The settings the start read, for the creation handler, which takes them once.
void HandOverStoredSettings(const settings::StoredSettings& stored);
// Those handed over, or when none were (or they were taken already) the ones in `file` now.
settings::StoredSettings TakeStoredSettings(const std::string& file);

} // namespace Unit1

// Whether the program, started now with `stored`, is a saver whose creation handler gets through
// to the full-screen presentation (before the window exists, so that Qt can be started for it).
bool SaverReachesFullScreen(const settings::StoredSettings& stored);
