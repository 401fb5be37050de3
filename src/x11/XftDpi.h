#pragma once
// The density the X desktop names: Qt's X platform takes it from the desktop's font resolution
// (the Xft.dpi resource); the saver on its own X connection runs Qt without that platform and
// hands the value on to Qt.

#include "ScreenScale.h"

#include <optional>
#include <string_view>

// Logical pixels are this many to the inch.
constexpr int kBaseDpi = 96;
constexpr int kMaxScreenDpi = kBaseDpi * kMaxScreenScale;

// The Xft.dpi value in the resource text the root window carries (RESOURCE_MANAGER), read as
// Qt 6 reads it: the last line that names it counts, a whole number or else a decimal one
// rounded to the nearest; none when it is absent or that value is not a positive int.
std::optional<int> XftDpi(std::string_view resources);

// A density of `dpi` that a screen can have: at most kMaxScreenDpi.
int SaneDpi(int dpi);
