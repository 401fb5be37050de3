#pragma once
// The idle time from mutter's idle monitor on the session bus (GNOME), with GNOME's session
// manager asked whether an application inhibits idleness: a watch for the idle time that fires
// once each time input has stopped for that long; when an inhibitor held it back, its removal
// is the next time to look.

#include "IdleWatch.h"

#include <cstdint>
#include <memory>

struct DBusConnection;
struct DBusMessage;

class MutterIdleWatch : public IdleWatch {
public:
    // Null, with `failure` set, when the bus or the monitor does not answer.
    static std::unique_ptr<MutterIdleWatch> Open(uint64_t idleMs, std::string& failure);
    ~MutterIdleWatch() override;

    int Descriptor() const override;
    bool Dispatch(bool readable) override;
    std::string Broken() const override { return broken_; }

private:
    MutterIdleWatch(DBusConnection* bus, uint64_t idleMs) : bus_(bus), idleMs_(idleMs) {}
    bool Handle(DBusMessage* message);
    bool Inhibited();
    bool StillIdle();

    DBusConnection* bus_;
    uint64_t idleMs_;
    uint32_t watchId_ = 0;
    bool heldBack_ = false; // this idle period was inhibited when it began
    std::string broken_;
};
