/*
 * Decides which settings and which speed the start works with. Settings left in a one-slot
 * hand-over are used before the file is read, and the start-up check runs the same speed
 * conversion as the creation handler, so the two cannot disagree.
 */
#include "StoredSpeed.h"

#include "RangeCheck.h"
#include "RunMode.h"

#include <exception>
#include <optional>
#include <utility>

namespace {

std::optional<settings::StoredSettings> handedOver;

} // namespace

void Unit1::TakeStoredSpeed(uint16_t stored, int16_t& speed) {
    speed = RangeChecked<int16_t>(stored);
    // An odd speed goes up by one: 7 becomes 8, while 32767 raises and stays in `speed`.
    if (speed % 2 != 0)
        speed = AddChecked<int16_t>(speed, 1);
}

void Unit1::HandOverStoredSettings(const settings::StoredSettings& stored) {
    handedOver = stored;
}

settings::StoredSettings Unit1::TakeStoredSettings(const std::string& file) {
    if (std::optional<settings::StoredSettings> stored = std::exchange(handedOver, std::nullopt))
        return *stored;
    return settings::ReadStoredSettings(file);
}

bool SaverReachesFullScreen(const settings::StoredSettings& stored) {
    if (CurrentRunMode() != TRunMode::Saver)
        return false;
    try {
        // Scratch value: what counts here is whether the conversion raises.
        int16_t speed = 0;
        Unit1::TakeStoredSpeed(stored.speed, speed);
        return true;
    } catch (const std::exception&) {
        return false; // FormCreate stops at the speed, and the window opens as the dialog
    }
}
