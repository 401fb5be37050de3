#pragma once
// How many device pixels a logical one covers on an X screen, reckoned as Qt's X platform does:
// the desktop's font resolution (the Xft.dpi resource) over 96, rounded as Qt is told to round.
// Used where the saver draws on an X connection of its own, without Qt's X platform.

#include <optional>
#include <string_view>

// The Xft.dpi value in the resource text the root window carries (RESOURCE_MANAGER); none
// when it is absent or not a positive whole number.
std::optional<int> XftDpi(std::string_view resources);

// `dpi` over 96 under the rounding policy named (QT_SCALE_FACTOR_ROUNDING_POLICY: Round, Ceil,
// Floor, RoundPreferFloor, PassThrough; any case), never below 1. Empty or unknown is Qt's
// default, PassThrough.
double ScreenScaleFactor(int dpi, std::string_view roundingPolicy);
