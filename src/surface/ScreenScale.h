#pragma once
// How dense the screen is, kept within what a screen can be.

// No screen is taken to be denser than this many device pixels to a logical one.
constexpr int kMaxScreenScale = 8;

// Device pixels per logical one that a screen can have: `factor` within 1 and kMaxScreenScale,
// and 1 (the pictures unscaled) for what is no number at all (NaN, an infinity).
double SaneScale(double factor);
// The same for a whole-number scale, as a Wayland output names its own.
int SaneScale(int factor);

// Whether a picture shown `scale` device pixels to each of its own is averaged: only when it is
// shrunk. Enlarged for a dense screen, each pixel becomes a sharp block, never a blur.
bool ScalesSmoothly(double scale);
