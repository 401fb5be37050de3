/* Another program's window over the saver: a small override-redirect window, as screen lockers
 * and notifications make them, its id printed as "0x..." on a line of its own; then it waits
 * until it is killed.
 * Usage: rival-window keep-on-top   raises itself whenever another window covers it, as a
 *                                   screen locker does
 *        rival-window flash COUNT   maps a new window COUNT times in quick succession, each
 *                                   over the last (which goes), then leaves the stack alone
 *        rival-window above WINDOW  maps one window at the bottom of the stack, then restacks it
 *                                   right above WINDOW (given as 0x...), as a window manager
 *                                   raises a window it manages */

#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kUsage = 1, kFailed = 2, kPlace = 100, kSide = 200, kMaxFlashes = 1000 };
static const long kFlashPauseNs = 10 * 1000 * 1000;
/* Long enough for the saver to have answered the map before the restack comes. */
static const time_t kRestackPauseS = 1;

static void Pause(void) {
    const struct timespec pause = {0, kFlashPauseNs};
    nanosleep(&pause, NULL);
}

/* White, so that it shows on any screenshot; mapped at once. */
static xcb_window_t NewWindow(xcb_connection_t* c, const xcb_screen_t* screen, int atBottom) {
    const xcb_window_t window = xcb_generate_id(c);
    /* In the order of the bits in the mask. */
    const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_VISIBILITY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, kPlace, kPlace, kSide, kSide,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    if (atBottom) {
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    }
    xcb_map_window(c, window);
    return window;
}

int main(int argc, char** argv) {
    const int keepOnTop = argc == 2 && strcmp(argv[1], "keep-on-top") == 0;
    long flashes = 0;
    if (argc == 3 && strcmp(argv[1], "flash") == 0) {
        char* end = NULL;
        flashes = strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || flashes < 1 || flashes > kMaxFlashes)
            flashes = 0;
    }
    xcb_window_t sibling = XCB_NONE;
    if (argc == 3 && strcmp(argv[1], "above") == 0) {
        char* end = NULL;
        sibling = (xcb_window_t)strtoul(argv[2], &end, 16);
        if (*argv[2] == '\0' || *end != '\0')
            sibling = XCB_NONE;
    }
    if (!keepOnTop && flashes == 0 && sibling == XCB_NONE) {
        fprintf(stderr, "usage: rival-window keep-on-top | flash COUNT | above WINDOW\n");
        return kUsage;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "rival-window: cannot connect to the X server\n");
        return kFailed;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    /* A window comes at the top of the stack when it is made (mapping it again would leave it
     * where it was): each flash is a new window, made and mapped over the last one. */
    xcb_window_t window = XCB_NONE;
    for (long i = 0; i < (flashes ? flashes : 1); ++i) {
        const xcb_window_t previous = window;
        window = NewWindow(c, screen, sibling != XCB_NONE);
        if (previous != XCB_NONE)
            xcb_destroy_window(c, previous);
        xcb_flush(c);
        if (i + 1 < flashes)
            Pause();
    }
    if (sibling != XCB_NONE) {
        /* Nothing maps over the saver: the window only moves to just above it. */
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
        const struct timespec pause = {kRestackPauseS, 0};
        nanosleep(&pause, NULL);
        const uint32_t values[] = {sibling, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
    }
    if (xcb_flush(c) <= 0) {
        fprintf(stderr, "rival-window: the X server went away\n");
        return kFailed;
    }
    printf("%#x\n", (unsigned)window);
    fflush(stdout);
    /* Until killed, or until the server goes. */
    xcb_generic_event_t* event = NULL;
    while ((event = xcb_wait_for_event(c)) != NULL) {
        const xcb_visibility_notify_event_t* e = (const xcb_visibility_notify_event_t*)event;
        if (keepOnTop && (event->response_type & ~0x80) == XCB_VISIBILITY_NOTIFY &&
            e->state != XCB_VISIBILITY_UNOBSCURED) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_flush(c);
        }
        free(event);
    }
    xcb_disconnect(c);
    return 0;
}
