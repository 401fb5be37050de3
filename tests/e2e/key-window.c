/* A window of a Wayland session that logs the keyboard it gets: a white top-level, and on
 * standard output one line for each of "shown" (its first picture is committed), "enter"
 * (it has the keyboard), "leave" and "key CODE" (a key pressed, an evdev code); then it waits
 * until it is killed or the compositor goes. With "inhibit-idle" it holds an idle inhibitor on
 * its surface while it lives, as a video player does.
 * Usage: key-window TITLE [inhibit-idle] */

#define _GNU_SOURCE /* memfd_create */

#include <idle-inhibit-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* Puts up one fixed-size window and turns the keyboard events it receives into lines of text. One
   Window, owned by main, is passed to the listeners that need it: the registry listener fills in
   the compositor's objects, the seat listener adds a keyboard, and the surface listener draws.
   main waits for the registry, makes the picture, then commits a surface without one; the
   compositor's configure event then leads to the first real picture. From there everything happens
   in callbacks run by the dispatch loop. */
enum { kUsage = 1, kFailed = 2, kWidth = 320, kHeight = 200, kBytesPerPixel = 4 };
/* Each byte is the same, so byte order does not matter; XRGB8888 ignores the top one. */
static const uint32_t kWhite = 0xffffffffu;

/* Zeroed before the registry is read, so a null pointer means the compositor has not offered that
   object. */
struct Window {
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct xdg_wm_base* base;
    struct wl_seat* seat;
    struct zwp_idle_inhibit_manager_v1* inhibitManager;
    struct wl_keyboard* keyboard;
    struct wl_surface* surface;
    struct wl_buffer* buffer;
    /* Set at the first configure and never cleared, so the picture is committed and reported once. */
    int shown;
};

/* The flush matters when standard output is a pipe or a file: it is then fully buffered, and a
   reader waiting for the line would not see it. */
static void Say(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

/* Makes the picture in anonymous shared memory: 320 * 4 = 1280 bytes a row, times 200 rows is
   256000 bytes. Returns NULL when the memory cannot be made, sized or mapped. */
static struct wl_buffer* WhiteBuffer(struct wl_shm* shm) {
    const int stride = kWidth * kBytesPerPixel;
    const int size = stride * kHeight;
    const int fd = memfd_create("key-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return NULL;
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = kWhite;
    /* The pixels stay in the memory file after unmapping, and the compositor reads them through
       the descriptor. */
    munmap(pixels, (size_t)size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
       request was made, so both can go here. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

static void Ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    /* A compositor may treat a client that leaves pings unanswered as hung. */
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener kBaseListener = {Ping};

static void SurfaceConfigure(void* data, struct xdg_surface* xdgSurface, uint32_t serial) {
    struct Window* w = data;
    /* Every configure is acknowledged, even after the picture is up, and the first one must be
       before a buffer is committed. */
    xdg_surface_ack_configure(xdgSurface, serial);
    if (w->shown)
        return;
    wl_surface_attach(w->surface, w->buffer, 0, 0);
    wl_surface_damage(w->surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(w->surface);
    w->shown = 1;
    Say("shown");
}
static const struct xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

/* The suggested size is ignored: the window stays 320 by 200. */
static void ToplevelConfigure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                              int32_t height, struct wl_array* states) {
    (void)data, (void)toplevel, (void)width, (void)height, (void)states;
}
/* A request to close is ignored too, so the window outlives it. */
static void ToplevelClose(void* data, struct xdg_toplevel* toplevel) {
    (void)data, (void)toplevel;
}
static void ToplevelBounds(void* data, struct xdg_toplevel* toplevel, int32_t width,
                           int32_t height) {
    (void)data, (void)toplevel, (void)width, (void)height;
}
static void ToplevelCapabilities(void* data, struct xdg_toplevel* toplevel,
                                 struct wl_array* capabilities) {
    (void)data, (void)toplevel, (void)capabilities;
}
/* The shell is bound at version 1, which sends neither bounds nor capabilities; those two slots
   are filled for completeness. */
static const struct xdg_toplevel_listener kToplevelListener = {
    ToplevelConfigure, ToplevelClose, ToplevelBounds, ToplevelCapabilities};

static void Keymap(void* data, struct wl_keyboard* keyboard, uint32_t format, int32_t fd,
                   uint32_t size) {
    (void)data, (void)keyboard, (void)format, (void)size;
    /* The descriptor belongs to the receiver. No keymap is needed, since key codes are printed
       raw. */
    close(fd);
}
static void Enter(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                  struct wl_surface* surface, struct wl_array* keys) {
    (void)data, (void)keyboard, (void)serial, (void)surface, (void)keys;
    Say("enter");
}
static void Leave(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                  struct wl_surface* surface) {
    (void)data, (void)keyboard, (void)serial, (void)surface;
    Say("leave");
}
static void Key(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t time,
                uint32_t key, uint32_t state) {
    (void)data, (void)keyboard, (void)serial, (void)time;
    /* Releases are dropped, so one press gives one line. */
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        printf("key %u\n", key);
        fflush(stdout);
    }
}
static void Modifiers(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t depressed,
                      uint32_t latched, uint32_t locked, uint32_t group) {
    (void)data, (void)keyboard, (void)serial, (void)depressed, (void)latched, (void)locked,
        (void)group;
}
static void RepeatInfo(void* data, struct wl_keyboard* keyboard, int32_t rate, int32_t delay) {
    (void)data, (void)keyboard, (void)rate, (void)delay;
}
static const struct wl_keyboard_listener kKeyboardListener = {Keymap, Enter,     Leave,
                                                              Key,    Modifiers, RepeatInfo};

static void Capabilities(void* data, struct wl_seat* seat, uint32_t capabilities) {
    struct Window* w = data;
    /* Capabilities can be announced again; the check keeps a second keyboard from logging each key
       twice. */
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !w->keyboard) {
        w->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(w->keyboard, &kKeyboardListener, w);
    }
}
static void SeatName(void* data, struct wl_seat* seat, const char* name) {
    (void)data, (void)seat, (void)name;
}
static const struct wl_seat_listener kSeatListener = {Capabilities, SeatName};

/* Runs once for each object the compositor announces and binds the known ones at version 1,
   whatever version is offered. */
static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)version;
    struct Window* w = data;
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        w->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        w->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        w->base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(w->base, &kBaseListener, w);
    } else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
        w->inhibitManager =
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !w->seat) {
        /* Only the first seat is used. Its listener is added at once, before its capabilities
           event can be dispatched. */
        w->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
        wl_seat_add_listener(w->seat, &kSeatListener, w);
    }
}
static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener kRegistryListener = {Global, GlobalRemove};

int main(int argc, char** argv) {
    /* A third argument other than the exact word leaves this 0, which leads to the usage message. */
    const int inhibit = argc == 3 && strcmp(argv[2], "inhibit-idle") == 0;
    if (argc != 2 && !inhibit) {
        fprintf(stderr, "usage: key-window TITLE [inhibit-idle]\n");
        return kUsage;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "key-window: no Wayland compositor\n");
        return kFailed;
    }
    struct Window w;
    memset(&w, 0, sizeof w);
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &w);
    /* One round trip is enough for all present globals to be announced. A seat is not required:
       without one, the window simply logs no keys. */
    if (wl_display_roundtrip(display) < 0 || !w.compositor || !w.shm || !w.base) {
        fprintf(stderr, "key-window: the compositor lacks what a window needs\n");
        return kFailed;
    }
    /* Must exist before events are dispatched again, because the first configure attaches it. */
    w.buffer = WhiteBuffer(w.shm);
    if (!w.buffer) {
        fprintf(stderr, "key-window: no shared memory for the picture\n");
        return kFailed;
    }
    w.surface = wl_compositor_create_surface(w.compositor);
    if (inhibit) {
        if (!w.inhibitManager) {
            fprintf(stderr, "key-window: the compositor has no idle inhibitors\n");
            return kFailed;
        }
        /* The inhibitor's handle is not kept: it lasts until the connection ends. */
        zwp_idle_inhibit_manager_v1_create_inhibitor(w.inhibitManager, w.surface);
    }
    struct xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(w.base, w.surface);
    xdg_surface_add_listener(xdgSurface, &kSurfaceListener, &w);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &w);
    xdg_toplevel_set_title(toplevel, argv[1]);
    xdg_toplevel_set_app_id(toplevel, argv[1]);
    /* This commit carries no buffer on purpose: it asks for the first configure, and xdg-shell
       forbids attaching a buffer before that. */
    wl_surface_commit(w.surface);
    /* Each call also sends pending requests, then blocks for events; it turns negative once the
       connection is lost, and the program ends with 0. */
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
