#include "StoredSpeed.h"

#include "RangeCheck.h"
#include "RunMode.h"
#include "Settings.h"
#include "SettingsPath.h"

#include <exception>

void Unit1::TakeStoredSpeed(const std::string& file, int16_t& speed) {
    speed = RangeChecked<int16_t>(settings::ReadSpeed(file));
    if (speed % 2 != 0)
        speed = AddChecked<int16_t>(speed, 1);
}

bool SaverReachesFullScreen() {
    if (CurrentRunMode() != TRunMode::Saver)
        return false;
    try {
        int16_t speed = 0;
        Unit1::TakeStoredSpeed(SettingsFilePath(), speed);
        return true;
    } catch (const std::exception&) {
        return false; // FormCreate stops at the speed, and the window opens as the dialog
    }
}
