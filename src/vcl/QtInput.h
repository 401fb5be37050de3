#pragma once
// What Qt's input events hold, in the terms the display systems' back ends hand on, so that the
// form hears the same shift state and the same plain Tab whoever delivers the event.

#include "SaverKeys.h"

#include <Qt>

// Qt's keypad flag is no modifier held; Meta is the Super key; any other flag counts as other.
KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);

ButtonsHeld ButtonsOf(Qt::MouseButtons buttons);
