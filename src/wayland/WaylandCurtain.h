#pragma once
// Black over every output in the first milliseconds of a saver's start, before the program has
// loaded its toolkit (which takes longer than all the rest of its start): a layer surface in the
// overlay layer on each output, taking no input, showing a black buffer of the size the
// compositor gives it. It holds the screen until the saver's own surfaces are up, and goes when
// destroyed. Nothing of Qt.
//
// Only on the layer shell: there, the saver's own surfaces take the keyboard by right. A
// full-screen window put up first would take the top and the keyboard from the saver's own
// windows when it went.

#include <cstdint>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
class WaylandBlacks;

class WaylandCurtain {
public:
    // On `display`, which must outlive it. Null when the compositor lacks what the saver needs
    // to cover an output, has no layer shell, has no output or does not answer: nothing is then
    // left bound or shown.
    static std::unique_ptr<WaylandCurtain> Lower(wl_display* display);
    WaylandCurtain(const WaylandCurtain&) = delete;
    WaylandCurtain& operator=(const WaylandCurtain&) = delete;
    // Takes it away, with everything it made.
    ~WaylandCurtain();

    struct Output {
        WaylandCurtain* owner = nullptr;
        wl_output* output = nullptr;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        wl_buffer* black = nullptr;
        uint32_t width = 0; // what `black` was made for
        uint32_t height = 0;
    };

    // The compositor's answers, from its events.
    void GlobalAdded(uint32_t name, const char* interface, uint32_t version);
    void Configured(Output& output, uint32_t serial, uint32_t width, uint32_t height);
    void Closed(Output& output);

private:
    explicit WaylandCurtain(wl_display* display);
    void Cover(Output& output);
    void Uncover(Output& output);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    uint32_t compositorVersion_ = 0;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    bool subcompositorOffered_ = false;
    bool wmBaseOffered_ = false;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::unique_ptr<WaylandBlacks> blacks_;
};
