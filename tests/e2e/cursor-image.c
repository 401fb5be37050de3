/* Prints the X pointer's current image as "WIDTHxHEIGHT visible" or "WIDTHxHEIGHT invisible"
 * (invisible: every pixel fully transparent). There is no command-line tool that shows it. */

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

enum { kAlphaShift = 24, kAlphaMask = 0xff, kFailed = 2 };

static int AnyPixelShows(const XFixesCursorImage* image) {
    /* Both sides are unsigned short and would be multiplied as int; widening the first does the
       product in long. */
    const long count = (long)image->width * image->height;
    for (long i = 0; i < count; ++i) {
        /* Each pixel is an unsigned long holding 32-bit ARGB in its low bits, so the shift brings
           alpha down and the mask drops what a wider long has above it: 0x80000000 gives 0x80 and
           shows, 0x00ffffff gives 0 and does not. */
        if ((image->pixels[i] >> kAlphaShift) & kAlphaMask)
            return 1;
    }
    return 0;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cursor-image: cannot open the display\n");
        return kFailed;
    }
    int eventBase = 0;
    int errorBase = 0;
    /* Asked before any other XFixes request; the two bases are required outputs that nothing here
       uses. */
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
        fprintf(stderr, "cursor-image: the X server has no XFIXES extension\n");
        XCloseDisplay(display);
        return kFailed;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        fprintf(stderr, "cursor-image: the X server gave no cursor image\n");
        XCloseDisplay(display);
        return kFailed;
    }
    printf("%ux%u %s\n", (unsigned)image->width, (unsigned)image->height,
           AnyPixelShows(image) ? "visible" : "invisible");
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
