#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) as close requests of the main window, handled
// on the event loop like any other event.

#include <functional>

// From now on a termination signal runs `close` from the event loop.
void CloseOnTerminationSignals(std::function<void()> close);
// After the event loop has ended: a termination signal ends the process at once, with code 0.
void ExitOnTerminationSignals();
