#pragma once
// Screen-update lock: while a window is locked its painting is held back.
// Only a window handle can be locked; any other handle is refused. A null handle
// releases the lock this program holds.

#include "Handles.h"
#include "Hook.h"

// Returns true when the lock was taken (or, for a null handle, released).
bool LockWindowUpdate(THandle handle);

// A function here answers the requests instead.
using LockWindowUpdateFunction = bool (*)(THandle handle);
extern THook<LockWindowUpdateFunction> LockWindowUpdateHook;
