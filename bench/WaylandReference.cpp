// The least work a saver like ours can do in a Wayland session, to measure ours against, doing
// the whole job ours does: a black layer surface in the overlay layer over each output, its
// buffer of the size the compositor gives the surface (every pixel covered: a 1x1 buffer
// stretched by the viewporter leaves rows bare on wlroots' software renderer; outputs of one
// size share one buffer, whose pages the compositor makes memory as it reads them), and the
// box as a subsurface of each output's surface. Its eleven pictures lie in one pool of shared
// memory; each whole picture has a buffer, held by a surface that is never shown so that a
// compositor reading shared memory where it lies sends no release at every tick, and at an
// output's edge the box is cut by a buffer made over part of a picture (nothing copied).
// Every 200 ms, one period after the last tick, the turn's next picture on each output the box
// is on: its buffer attached, damaged and committed, a new position where it moved, and one
// commit of the output's surface. It drifts over the box around all outputs with the
// velocities of the fastest setting and bounces the same way. No toolkit, no input, no sound;
// SIGTERM ends it.
//
// Usage: wayland_reference_saver [anything]  (the argument is ignored, like the X reference's)

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>

#include "ReferenceMotion.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace reference;

constexpr int kBytesPerPixel = 4;
constexpr uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;
};

Rect Intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    Rect place;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    int width = 0, height = 0; // the surface's size, as configured
    wl_surface* sprite = nullptr;
    wl_subsurface* subsurface = nullptr;
    bool configured = false;
    bool shown = false;
    wl_buffer* part = nullptr; // the buffer of a part shown, to destroy when replaced
    int spriteX = 0, spriteY = 0;
};

struct Client {
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    struct Black {
        int width, height;
        wl_buffer* buffer;
    };
    std::vector<Black> blacks; // one for each size of output
    wl_shm_pool* pictures = nullptr;
    struct Whole {
        wl_buffer* buffer;
        wl_surface* holder; // never shown; keeps `buffer` in use
    };
    std::vector<Whole> wholes; // one for each picture
};

constexpr int kStride = kPictureWidth * kBytesPerPixel;
constexpr int kPictureBytes = kStride * kPictureHeight;

// A shared memory pool of `size` bytes, zeros (black) unless `pixels` is given.
wl_shm_pool* Pool(wl_shm* shm, size_t size, const uint32_t* pixels) {
    const int fd = memfd_create("wayland-reference", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        (pixels && pwrite(fd, pixels, size, 0) != static_cast<ssize_t>(size))) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    close(fd);
    return pool;
}

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    Client& c = *static_cast<Client*>(data);
    auto bind = [&](const wl_interface& i, uint32_t wanted) {
        return wl_registry_bind(registry, name, &i, std::min(version, wanted));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        c.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0)
        c.subcompositor = static_cast<wl_subcompositor*>(bind(wl_subcompositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        c.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        c.layerShell = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 1));
    else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0)
        c.outputManager =
            static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, 2));
    else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto o = std::make_unique<Output>();
        o->output = static_cast<wl_output*>(bind(wl_output_interface, 1));
        c.outputs.push_back(std::move(o));
    }
}

const wl_registry_listener kRegistry{Global, [](void*, wl_registry*, uint32_t) {}};

const zxdg_output_v1_listener kXdgOutput{
    [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        static_cast<Output*>(data)->place.x = x;
        static_cast<Output*>(data)->place.y = y;
    },
    [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
        static_cast<Output*>(data)->place.width = width;
        static_cast<Output*>(data)->place.height = height;
    },
    [](void*, zxdg_output_v1*) {},
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

const zwlr_layer_surface_v1_listener kLayer{
    [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        Output& o = *static_cast<Output*>(data);
        o.width = static_cast<int>(width);
        o.height = static_cast<int>(height);
        o.configured = true;
    },
    [](void*, zwlr_layer_surface_v1*) {},
};

// Black of `width` by `height`, made once for each size.
wl_buffer* BlackOf(Client& c, int width, int height) {
    for (const Client::Black& black : c.blacks)
        if (black.width == width && black.height == height)
            return black.buffer;
    const int stride = width * kBytesPerPixel;
    wl_shm_pool* pool = Pool(c.shm, static_cast<size_t>(stride) * height, nullptr);
    if (!pool)
        return nullptr;
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    c.blacks.push_back({width, height, buffer});
    return buffer;
}

// Destroyed with the requests that replaced it: its release and the acknowledgement of its
// destruction come back together, in one wake-up.
void Replace(Output& o, wl_buffer* part) {
    if (o.part)
        wl_buffer_destroy(o.part);
    o.part = part;
}

// Picture `picture`'s part on `o` at `sprite`, attached and placed; the output's surface
// committed once.
void Present(Client& c, Output& o, const Rect& sprite, int picture) {
    const Rect on = Intersection(o.place, sprite);
    if (on.Empty()) {
        if (!o.shown)
            return;
        wl_surface_attach(o.sprite, nullptr, 0, 0);
        wl_surface_commit(o.sprite);
        wl_surface_commit(o.surface);
        Replace(o, nullptr);
        o.shown = false;
        return;
    }
    const Rect cut{on.x - sprite.x, on.y - sprite.y, on.width, on.height};
    wl_buffer* part = nullptr;
    wl_buffer* buffer = c.wholes[picture].buffer;
    if (cut.width != kPictureWidth || cut.height != kPictureHeight) {
        part = wl_shm_pool_create_buffer(
            c.pictures, picture * kPictureBytes + cut.y * kStride + cut.x * kBytesPerPixel,
            cut.width, cut.height, kStride, WL_SHM_FORMAT_XRGB8888);
        buffer = part;
    }
    wl_surface_attach(o.sprite, buffer, 0, 0);
    wl_surface_damage_buffer(o.sprite, 0, 0, cut.width, cut.height);
    wl_surface_commit(o.sprite);
    o.shown = true;
    const int x = on.x - o.place.x;
    const int y = on.y - o.place.y;
    if (x != o.spriteX || y != o.spriteY) {
        wl_subsurface_set_position(o.subsurface, x, y);
        o.spriteX = x;
        o.spriteY = y;
    }
    wl_surface_commit(o.surface);
    Replace(o, part);
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland_reference_saver: cannot connect to the compositor\n");
        return 1;
    }
    Client c;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    wl_display_roundtrip(display);
    if (!c.compositor || !c.subcompositor || !c.shm || !c.layerShell || !c.outputManager ||
        c.outputs.empty()) {
        std::fprintf(stderr, "wayland_reference_saver: the compositor lacks what it needs\n");
        return 1;
    }
    for (auto& o : c.outputs) {
        o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(c.outputManager, o->output);
        zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutput, o.get());
    }
    wl_display_roundtrip(display);

    std::vector<uint32_t> pixels;
    for (int i = 0; i < kPictureCount; ++i)
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                pixels.push_back(IsTrim(i, x, y) ? kTrimColour : kPictureColour);
    // One row more than the pictures: the compositor checks a part's offset plus its stride
    // times its height against the pool's size.
    pixels.resize(pixels.size() + kPictureWidth);
    c.pictures = Pool(c.shm, pixels.size() * kBytesPerPixel, pixels.data());
    if (!c.pictures)
        return 1;
    for (int i = 0; i < kPictureCount; ++i) {
        Client::Whole whole{wl_shm_pool_create_buffer(c.pictures, i * kPictureBytes, kPictureWidth,
                                                      kPictureHeight, kStride,
                                                      WL_SHM_FORMAT_XRGB8888),
                            wl_compositor_create_surface(c.compositor)};
        wl_surface_attach(whole.holder, whole.buffer, 0, 0);
        wl_surface_commit(whole.holder);
        c.wholes.push_back(whole);
    }

    Rect area = c.outputs.front()->place;
    for (auto& o : c.outputs) {
        const int right = std::max(area.x + area.width, o->place.x + o->place.width);
        const int bottom = std::max(area.y + area.height, o->place.y + o->place.height);
        area.x = std::min(area.x, o->place.x);
        area.y = std::min(area.y, o->place.y);
        area.width = right - area.x;
        area.height = bottom - area.y;
        o->surface = wl_compositor_create_surface(c.compositor);
        o->layer = zwlr_layer_shell_v1_get_layer_surface(c.layerShell, o->surface, o->output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                         "wayland-reference");
        zwlr_layer_surface_v1_add_listener(o->layer, &kLayer, o.get());
        zwlr_layer_surface_v1_set_size(o->layer, 0, 0);
        zwlr_layer_surface_v1_set_anchor(o->layer, kAllEdges);
        zwlr_layer_surface_v1_set_exclusive_zone(o->layer, -1);
        wl_surface_commit(o->surface);
    }
    wl_display_roundtrip(display);
    for (auto& o : c.outputs) {
        wl_buffer* black = o->configured ? BlackOf(c, o->width, o->height) : nullptr;
        if (!black)
            return 1;
        wl_region* opaque = wl_compositor_create_region(c.compositor);
        wl_region_add(opaque, 0, 0, o->width, o->height);
        wl_surface_set_opaque_region(o->surface, opaque);
        wl_region_destroy(opaque);
        wl_surface_attach(o->surface, black, 0, 0);
        wl_surface_damage_buffer(o->surface, 0, 0, o->width, o->height);
        o->sprite = wl_compositor_create_surface(c.compositor);
        wl_region* none = wl_compositor_create_region(c.compositor);
        wl_surface_set_input_region(o->sprite, none);
        wl_region_destroy(none);
        o->subsurface = wl_subcompositor_get_subsurface(c.subcompositor, o->sprite, o->surface);
        wl_surface_commit(o->surface);
    }
    wl_display_flush(display);

    std::srand(static_cast<unsigned>(time(nullptr)));
    int x = std::rand() % (area.width > kPictureWidth ? area.width - kPictureWidth : 1);
    int y = std::rand() % (area.height > kPictureHeight ? area.height - kPictureHeight : 1);
    int vx = Velocity();
    int vy = Velocity();
    unsigned step = 0;
    long next = NowMs() + kTickMs;
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    for (;;) {
        const long wait = next - NowMs();
        if (wait > 0) {
            if (poll(&fd, 1, static_cast<int>(wait)) > 0 && wl_display_dispatch(display) < 0)
                return 1;
            continue;
        }
        Bounce(x, vx, area.width - kPictureWidth);
        Bounce(y, vy, area.height - kPictureHeight);
        x += vx;
        y += vy;
        const int picture = PictureAt(step++);
        for (auto& o : c.outputs)
            Present(c, *o, {area.x + x, area.y + y, kPictureWidth, kPictureHeight}, picture);
        if (wl_display_flush(display) < 0)
            return 1;
        next = NowMs() + kTickMs; // one full period after the tick, as the saver's timer
    }
}
