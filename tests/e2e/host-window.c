/* A saver host as xscreensaver is one: a top-level window of the given size, mapped, its id
 * printed as "0x..." on a line of its own; then it waits until it is killed.
 * Usage: host-window WIDTH HEIGHT */

#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>

enum { kUsage = 1, kFailed = 2, kMaxSide = 32767 };

static int ParseSide(const char* text, uint16_t* side) {
    char* end = NULL;
    const long value = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 1 || value > kMaxSide)
        return 0;
    *side = (uint16_t)value;
    return 1;
}

int main(int argc, char** argv) {
    uint16_t width = 0;
    uint16_t height = 0;
    if (argc != 3 || !ParseSide(argv[1], &width) || !ParseSide(argv[2], &height)) {
        fprintf(stderr, "usage: host-window WIDTH HEIGHT\n");
        return kUsage;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "host-window: cannot connect to the X server\n");
        return kFailed;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    /* White, so that a guest that draws nothing is seen. */
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_map_window(c, window);
    if (xcb_flush(c) <= 0) {
        fprintf(stderr, "host-window: the X server went away\n");
        return kFailed;
    }
    printf("%#x\n", (unsigned)window);
    fflush(stdout);
    /* Until killed, or until the server goes. */
    xcb_generic_event_t* event = NULL;
    while ((event = xcb_wait_for_event(c)) != NULL)
        free(event);
    xcb_disconnect(c);
    return 0;
}
