#pragma once
// The key code the form's key handler hears (Qt's), for a key symbol a display system reports.

#include <cstdint>

int QtKeyOfKeysym(uint32_t keysym);
