#pragma once
// One source of idle time, watched from the idle watcher's loop (AfterIdle.h): a descriptor to
// wait on, perhaps a time to wake at, and once per idle period the word that it has begun.

#include <string>

class IdleWatch {
public:
    virtual ~IdleWatch() = default;

    // What the loop waits on for reading.
    virtual int Descriptor() const = 0;
    // Milliseconds until Dispatch is due though nothing came to read; -1 for never.
    virtual int DueInMs() const { return -1; }
    // Handles what came (reading the descriptor when `readable`) and sends what is asked. True
    // once per idle period, when it has lasted the time asked for and no inhibitor holds it.
    virtual bool Dispatch(bool readable) = 0;
    // Why the source can no longer be watched; empty while it can.
    virtual std::string Broken() const = 0;
};
