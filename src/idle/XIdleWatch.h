#pragma once
// The idle time from the X server's screen-saver extension: the time since the last input,
// asked when it would reach the time wanted, and so exactly then; the user's screen-saver
// settings stay as they are. An application's reset of the server's screen saver (what video
// players do every few seconds, and `xdg-screensaver reset`) counts as input there. Once an
// idle period has been told, the next look is a whole idle time later: input in between has
// begun a new one, which is then looked at when it would reach the time.

#include "IdleWatch.h"

#include <chrono>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

class XIdleWatch : public IdleWatch {
public:
    // Null, with `failure` set, when the X server does not answer or lacks the extension.
    static std::unique_ptr<XIdleWatch> Open(uint32_t idleMs, std::string& failure);
    ~XIdleWatch() override;

    int Descriptor() const override;
    int DueInMs() const override;
    bool Dispatch(bool readable) override;
    std::string Broken() const override { return broken_; }

private:
    using Clock = std::chrono::steady_clock;
    XIdleWatch(xcb_connection_t* x, uint32_t root, uint32_t idleMs)
        : x_(x), root_(root), idleMs_(idleMs) {}
    bool Look();

    xcb_connection_t* x_;
    uint32_t root_;
    uint32_t idleMs_;
    Clock::time_point due_ = Clock::now(); // the first look at once
    Clock::time_point lastLook_{};
    uint32_t lastIdleMs_ = 0;
    bool told_ = false; // the idle period seen at the last look has been told
    std::string broken_;
};
