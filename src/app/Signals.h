#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) as close requests of the main window, handled
// on the event loop like any other event.

#include <functional>

// From now on a termination signal runs `close` from the event loop.
void CloseOnTerminationSignals(std::function<void()> close);
// True once a termination signal has come; safe to ask at any time, e.g. while a start cue
// holds the program before its event loop runs.
bool TerminationSignalled();
// Runs `close` now for a signal that came before the event loop could hear it.
void ClosePendingTermination();
// After the event loop has ended: a termination signal ends the process at once, with code 0.
void ExitOnTerminationSignals();
