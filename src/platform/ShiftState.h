#pragma once
// Modifier and button state handed to the input handlers.

#include <cstdint>

enum class TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra };

struct TShiftState {
    enum Flag : uint8_t {
        ssShift = 1,
        ssAlt = 2,
        ssCtrl = 4,
        ssLeft = 8,
        ssRight = 16,
        ssMiddle = 32,
    };
    uint8_t flags = 0;

    bool Empty() const { return flags == 0; }
};
