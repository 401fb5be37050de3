#pragma once
// How dense the screen is, as the desktop names it, kept within what a screen can be. Qt's X
// platform takes the density from the desktop's font resolution (the Xft.dpi resource); the
// saver on its own X connection runs Qt without that platform and hands the value on to Qt.

#include <optional>
#include <string_view>

// Logical pixels are this many to the inch.
constexpr int kBaseDpi = 96;
// No screen is taken to be denser than this many device pixels to a logical one.
constexpr int kMaxScreenScale = 8;
constexpr int kMaxScreenDpi = kBaseDpi * kMaxScreenScale;

// The Xft.dpi value in the resource text the root window carries (RESOURCE_MANAGER), read as
// Qt 6 reads it: the last line that names it counts, a whole number or else a decimal one
// rounded to the nearest; none when it is absent or that value is not a positive int.
std::optional<int> XftDpi(std::string_view resources);

// A density of `dpi` that a screen can have: at most kMaxScreenDpi.
int SaneDpi(int dpi);

// Device pixels per logical one that a screen can have: `factor` within 1 and kMaxScreenScale,
// and 1 (the pictures unscaled) for what is no number at all (NaN, an infinity).
double SaneScale(double factor);
// The same for a whole-number scale, as a Wayland output names its own.
int SaneScale(int factor);

// Whether a picture shown `scale` device pixels to each of its own is averaged: only when it is
// shrunk. Enlarged for a dense screen, each pixel becomes a sharp block, never a blur.
bool ScalesSmoothly(double scale);
