#pragma once
// The idle time from the compositor's idle protocol, on a connection of the watcher's own:
// ext-idle-notify-v1, or KDE's org_kde_kwin_idle (which kwin and sway 1.7 offer). One idle
// notification per seat; an idle period begins when every seat is idle. The compositor leaves
// out the time its idle inhibitors hold (a video player's zwp_idle_inhibitor_v1).

#include "IdleWatch.h"

#include <cstdint>
#include <list>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

class WaylandIdleWatch : public IdleWatch {
public:
    enum class Protocol { ExtIdleNotify, KdeIdle };

    // Null, with `failure` set, when the compositor does not answer or lacks the protocol.
    static std::unique_ptr<WaylandIdleWatch> Open(Protocol protocol, uint32_t idleMs,
                                                  std::string& failure);
    ~WaylandIdleWatch() override;

    int Descriptor() const override;
    bool Dispatch(bool readable) override;
    std::string Broken() const override { return broken_; }

private:
    friend struct WaylandIdleListeners;

    // One per seat, with its idle notification.
    struct Seat {
        WaylandIdleWatch* watch = nullptr;
        uint32_t name = 0;
        wl_seat* seat = nullptr;
        ext_idle_notification_v1* notification = nullptr;
        org_kde_kwin_idle_timeout* timeout = nullptr;
        bool idle = false;
    };

    WaylandIdleWatch(wl_display* display, Protocol protocol, uint32_t idleMs)
        : protocol_(protocol), display_(display), idleMs_(idleMs) {}
    void AddSeat(uint32_t name, wl_seat* seat);
    void RemoveSeat(uint32_t name);
    void SeatIdle(Seat& seat, bool idle);
    void Watch(Seat& seat);
    void Forget(Seat& seat);

    Protocol protocol_;
    wl_display* display_;
    ext_idle_notifier_v1* notifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    wl_registry* registry_ = nullptr;
    uint32_t idleMs_;
    std::list<Seat> seats_; // listeners hold their addresses
    bool begun_ = false;    // an idle period began and is not yet told
    bool told_ = false;     // this idle period has been told
    std::string broken_;
};
