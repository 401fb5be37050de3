#pragma once
// The session's facts for the choice of idle source (IdleSource.h), read from the environment
// and asked of the compositor, the session bus and the X server, each only when named (the X
// server only outside a Wayland session).

#include "IdleSource.h"

IdleFacts ProbeIdleFacts();
