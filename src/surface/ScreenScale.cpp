/*
 * Clamps scale factors to the supported range and asks for smoothing only when shrinking.
 */
#include "ScreenScale.h"

#include <algorithm>
#include <cmath>

double SaneScale(double factor) {
    // Without this, positive infinity would clamp to 8 instead of giving 1.
    if (std::isnan(factor) || std::isinf(factor))
        return 1;
    return std::clamp(factor, 1.0, static_cast<double>(kMaxScreenScale));
}

int SaneScale(int factor) {
    return std::clamp(factor, 1, kMaxScreenScale);
}

bool ScalesSmoothly(double scale) {
    return scale < 1;
}
