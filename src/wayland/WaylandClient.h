#pragma once
// The program's one client of a Wayland compositor, without Qt: the registry, the globals bound
// with their versions (WaylandBound) and the outputs, each with its covers. The start makes it
// on the session's connection (the curtain covers its outputs), and the saver's surface takes it
// over, with the seats offered (bound there: their key maps need a library the start does not
// load). What the outputs and their covers hear goes to the events set, nowhere before one is.

#include "WaylandBound.h"

#include <cstdint>
#include <memory>
#include <vector>

struct WaylandOutput;

class WaylandClient : public WaylandBound {
public:
    // On `display`, which must outlive it: the globals, then what each output reports. Null
    // when the compositor does not answer.
    static std::unique_ptr<WaylandClient> Connect(wl_display* display);
    // Everything it bound, with every surface made on its outputs.
    ~WaylandClient();

    // Whether the compositor offers what the saver needs to cover an output, and has one.
    bool CanCover() const;
    // Sets where events go; the seats offered so far are offered there at once.
    void Listen(WaylandEvents* events);

    std::vector<std::unique_ptr<WaylandOutput>> outputs;

    static void GlobalAdded(void* data, wl_registry*, uint32_t name, const char* interface,
                            uint32_t version);
    static void GlobalRemoved(void* data, wl_registry*, uint32_t name);

private:
    explicit WaylandClient(wl_display* display);

    struct Offer {
        uint32_t name = 0;
        uint32_t version = 0;
    };
    std::vector<Offer> seats_; // offered, and not taken away since
};
