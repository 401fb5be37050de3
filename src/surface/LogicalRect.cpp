/*
 * Shrinks a device rectangle to whole logical pixels by rounding its edges inwards.
 */
#include "LogicalRect.h"

#include <cmath>

std::optional<QRect> LogicalPixelsWithin(const QRect& device, double ratio) {
    // At ratio 1.5, x 100 and width 100 give left 67, right 133.
    const int left = static_cast<int>(std::ceil(device.x() / ratio));
    const int top = static_cast<int>(std::ceil(device.y() / ratio));
    const int right = static_cast<int>(std::floor((device.x() + device.width()) / ratio));
    const int bottom = static_cast<int>(std::floor((device.y() + device.height()) / ratio));
    if (right <= left || bottom <= top)
        return std::nullopt;
    return QRect(left, top, right - left, bottom - top);
}
