/*
 * Keeps an idle notification for each Wayland seat and merges their events into one flag for all
 * seats. Open listens to the registry and waits one roundtrip, during which the seats and the
 * wanted protocol are bound, then gives notifications to seats still without one. Later, Dispatch
 * lets libwayland run the listeners; these reach SeatIdle, which sets begun_, and Dispatch hands
 * that out and clears it. The listeners hold the addresses of the watch and of its seats, so a
 * seat's proxies must go before the seat does.
 */
#include "WaylandIdleWatch.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Both protocols and the seat are asked for nothing beyond their first version.
constexpr uint32_t kVersion = 1;

// The registry announces an interface by its name as text, so names are compared, not the
// wl_interface addresses.
bool Is(const char* interface, const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
}

} // namespace

// The C callbacks libwayland calls, passing on to the watch. `data` is the watch itself for the
// registry's events and the one Seat concerned for the idle events.
struct WaylandIdleListeners {
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* watch = static_cast<WaylandIdleWatch*>(data);
        if (Is(interface, wl_seat_interface)) {
            // Seats are bound under either protocol. The registry's name is kept with the seat, as
            // a removal gives nothing else.
            watch->AddSeat(name, static_cast<wl_seat*>(wl_registry_bind(
                                     registry, name, &wl_seat_interface, kVersion)));
        } else if (Is(interface, ext_idle_notifier_v1_interface) &&
                   watch->protocol_ == WaylandIdleWatch::Protocol::ExtIdleNotify &&
                   watch->notifier_ == nullptr) {
            // Only the first global of the wanted protocol is bound, so at most one of notifier_
            // and kdeIdle_ is ever set.
            watch->notifier_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, kVersion));
        } else if (Is(interface, org_kde_kwin_idle_interface) &&
                   watch->protocol_ == WaylandIdleWatch::Protocol::KdeIdle &&
                   watch->kdeIdle_ == nullptr) {
            watch->kdeIdle_ = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, kVersion));
        }
    }

    // The name may be that of any global, not just a seat; RemoveSeat ignores those it does not
    // know.
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        static_cast<WaylandIdleWatch*>(data)->RemoveSeat(name);
    }

    static void Idled(void* data, ext_idle_notification_v1*) {
        auto* seat = static_cast<WaylandIdleWatch::Seat*>(data);
        seat->watch->SeatIdle(*seat, true);
    }

    static void Resumed(void* data, ext_idle_notification_v1*) {
        auto* seat = static_cast<WaylandIdleWatch::Seat*>(data);
        seat->watch->SeatIdle(*seat, false);
    }

    static void KdeIdle(void* data, org_kde_kwin_idle_timeout*) {
        auto* seat = static_cast<WaylandIdleWatch::Seat*>(data);
        seat->watch->SeatIdle(*seat, true);
    }

    static void KdeResumed(void* data, org_kde_kwin_idle_timeout*) {
        auto* seat = static_cast<WaylandIdleWatch::Seat*>(data);
        seat->watch->SeatIdle(*seat, false);
    }

    // The functions stand in the order of the protocol's events. libwayland keeps the pointer to a
    // listener, not a copy, hence the static tables.
    static constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};
    static constexpr ext_idle_notification_v1_listener kNotification = {Idled, Resumed};
    static constexpr org_kde_kwin_idle_timeout_listener kKdeTimeout = {KdeIdle, KdeResumed};
};

std::unique_ptr<WaylandIdleWatch> WaylandIdleWatch::Open(Protocol protocol, uint32_t idleMs,
                                                         std::string& failure) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        failure = "the Wayland compositor does not answer";
        return nullptr;
    }
    // Owns the display from here on, so that the failures below disconnect through the destructor.
    std::unique_ptr<WaylandIdleWatch> watch(new WaylandIdleWatch(display, protocol, idleMs));
    watch->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(watch->registry_, &WaylandIdleListeners::kRegistry, watch.get());
    // The compositor answers requests in order, so when this returns the globals it had to
    // announce have been through Global. The listener has to be in place before, or those events
    // would be lost.
    if (wl_display_roundtrip(display) < 0) {
        failure = "the Wayland compositor broke the connection";
        return nullptr;
    }
    if (watch->notifier_ == nullptr && watch->kdeIdle_ == nullptr) {
        failure = "the Wayland compositor no longer offers its idle protocol";
        return nullptr;
    }
    // Seats announced before the protocol get their notification now.
    for (Seat& seat : watch->seats_)
        watch->Watch(seat);
    return watch;
}

WaylandIdleWatch::~WaylandIdleWatch() {
    // Every proxy is destroyed before the display it belongs to is disconnected.
    for (Seat& seat : seats_)
        Forget(seat);
    if (notifier_ != nullptr)
        ext_idle_notifier_v1_destroy(notifier_);
    if (kdeIdle_ != nullptr)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

int WaylandIdleWatch::Descriptor() const {
    return wl_display_get_fd(display_);
}

bool WaylandIdleWatch::Dispatch(bool readable) {
    // wl_display_dispatch would block with nothing to read, so without `readable` only events
    // already queued are run.
    const int dispatched =
        readable ? wl_display_dispatch(display_) : wl_display_dispatch_pending(display_);
    // The flush sends what the listeners have just asked for, such as the notification of a seat
    // that was plugged in.
    if ((dispatched < 0 || wl_display_flush(display_) < 0) && broken_.empty())
        broken_ = "the Wayland compositor broke the connection";
    // Reading clears the flag, which is what makes each period told once.
    return std::exchange(begun_, false);
}

void WaylandIdleWatch::AddSeat(uint32_t name, wl_seat* seat) {
    // The seat takes its final place in the list before Watch hands out its address.
    Seat& added = seats_.emplace_back();
    added.watch = this;
    added.name = name;
    added.seat = seat;
    Watch(added);
}

void WaylandIdleWatch::RemoveSeat(uint32_t name) {
    const auto seat = std::find_if(seats_.begin(), seats_.end(),
                                   [name](const Seat& s) { return s.name == name; });
    if (seat == seats_.end())
        return;
    // Destroys the proxies first, since their listeners point at the element about to be erased.
    Forget(*seat);
    seats_.erase(seat);
}

void WaylandIdleWatch::Watch(Seat& seat) {
    // A seat announced after the protocol was already watched by AddSeat; Open's pass over all
    // seats then leaves it alone. One announced before it finds neither protocol object below and
    // waits for that pass.
    if (seat.notification != nullptr || seat.timeout != nullptr)
        return;
    if (notifier_ != nullptr) {
        seat.notification =
            ext_idle_notifier_v1_get_idle_notification(notifier_, idleMs_, seat.seat);
        ext_idle_notification_v1_add_listener(seat.notification,
                                              &WaylandIdleListeners::kNotification, &seat);
    } else if (kdeIdle_ != nullptr) {
        seat.timeout = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat.seat, idleMs_);
        org_kde_kwin_idle_timeout_add_listener(seat.timeout, &WaylandIdleListeners::kKdeTimeout,
                                               &seat);
    }
}

void WaylandIdleWatch::Forget(Seat& seat) {
    if (seat.notification != nullptr)
        ext_idle_notification_v1_destroy(seat.notification);
    // In the KDE protocol release is the request that destroys the object on the compositor's side
    // as well.
    if (seat.timeout != nullptr)
        org_kde_kwin_idle_timeout_release(seat.timeout);
    seat.notification = nullptr;
    seat.timeout = nullptr;
    // Frees the client's proxy only: the seat's release request does not exist in version 1, which
    // was bound.
    wl_seat_destroy(seat.seat);
}

// With seats A and B, A going idle alone tells nothing; B following sets begun_ and told_. When A
// resumes, told_ is cleared, and A going idle again begins a new period although B was idle
// throughout.
void WaylandIdleWatch::SeatIdle(Seat& seat, bool idle) {
    seat.idle = idle;
    if (!idle) {
        told_ = false;
        return;
    }
    // A seat without a notification can never report idle, so it is left out rather than holding
    // back the others.
    const bool all = std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) {
        return s.idle || (s.notification == nullptr && s.timeout == nullptr);
    });
    if (all && !told_) {
        told_ = true;
        begun_ = true;
    }
}
