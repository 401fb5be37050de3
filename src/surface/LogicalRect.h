#pragma once
// A monitor's rectangle in device pixels as the logical pixels that lie wholly inside it, so that
// a picture placed there by logical pixels is all seen on that monitor.

#include <QRect>

#include <optional>

// `ratio` device pixels to each logical one; none when no logical pixel lies wholly inside.
std::optional<QRect> LogicalPixelsWithin(const QRect& device, double ratio);
