/* Preloaded into a wlroots compositor (sway 1.7, wlroots 0.15) by tests and the side-by-side
 * benchmark: what the compositor repaints. Each time it asks wlroots for an output's damage
 * before rendering a frame, one line goes to the file named by VANTUSAV_DAMAGE_LOG:
 * "TIME OUTPUT PIXELS WHOLE": CLOCK_MONOTONIC in nanoseconds, the output (as an address), the
 * damaged pixels of its buffer, and 1 when they are the whole output. Only the entry points
 * are declared here, by their documented signatures; nothing else of wlroots or pixman is
 * needed. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* pixman's region: its extents, then a pointer to its rectangles. */
struct damage_box {
    int32_t x1, y1, x2, y2;
};
struct damage_region;
struct wlr_output;
/* struct wlr_output_damage begins with the output it belongs to. */
struct wlr_output_damage {
    struct wlr_output* output;
};

typedef bool (*attach_render_fn)(struct wlr_output_damage*, bool*, struct damage_region*);
typedef struct damage_box* (*rectangles_fn)(struct damage_region*, int*);
typedef void (*resolution_fn)(struct wlr_output*, int*, int*);

enum { LINE_BYTES = 96 };
static const long long kNsPerSecond = 1000000000LL;

static int log_fd = -2;

static void write_line(const void* output, long long pixels, int whole) {
    if (log_fd == -2) {
        const char* path = getenv("VANTUSAV_DAMAGE_LOG");
        log_fd = path ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd < 0)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[LINE_BYTES];
    const int n = snprintf(line, sizeof line, "%lld %p %lld %d\n",
                           now.tv_sec * kNsPerSecond + now.tv_nsec, output, pixels, whole);
    if (n > 0 && write(log_fd, line, (size_t)n) < 0)
        log_fd = -1;
}

bool wlr_output_damage_attach_render(struct wlr_output_damage* damage, bool* needs_frame,
                                     struct damage_region* buffer_damage) {
    static attach_render_fn real;
    static rectangles_fn rectangles;
    static resolution_fn resolution;
    if (!real) {
        real = (attach_render_fn)dlsym(RTLD_NEXT, "wlr_output_damage_attach_render");
        rectangles = (rectangles_fn)dlsym(RTLD_DEFAULT, "pixman_region32_rectangles");
        resolution = (resolution_fn)dlsym(RTLD_DEFAULT, "wlr_output_transformed_resolution");
        if (!real)
            abort();
    }
    const bool ok = real(damage, needs_frame, buffer_damage);
    if (!ok || !*needs_frame || !rectangles || !resolution)
        return ok;
    int count = 0;
    const struct damage_box* boxes = rectangles(buffer_damage, &count);
    long long pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels += (long long)(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
    int width = 0, height = 0;
    resolution(damage->output, &width, &height);
    write_line(damage->output, pixels, pixels >= (long long)width * height);
    return ok;
}
