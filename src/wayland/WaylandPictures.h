#pragma once
// The sprite's pictures in shared memory that the compositor reads (WaylandShm.h).

#include "OutputLayout.h"
#include "SaverSurface.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

struct wl_buffer;
struct wl_compositor;
struct wl_shm;
struct wl_shm_pool;
struct wl_surface;

// Each sprite picture in shared memory of its own, written the first time it is shown at a
// scale. A part of it is a buffer over the same memory: the compositor reads only that part,
// and nothing is copied.
//
// Each whole picture's buffer is also held by a surface of its own that is never shown: a
// compositor that reads shared memory where it lies (software rendering) then keeps using it
// when the sprite shows another picture, and sends no release to wake us at every tick.
class WaylandPictures {
public:
    WaylandPictures(wl_shm* shm, wl_compositor* compositor) : shm_(shm), compositor_(compositor) {}
    ~WaylandPictures();
    WaylandPictures(const WaylandPictures&) = delete;
    WaylandPictures& operator=(const WaylandPictures&) = delete;

    // The part `part` of the picture (in its own pixels), `scale` buffer pixels to each of
    // them (sharp); null on failure. The whole picture's buffer is kept for the next time; a
    // smaller part's is made for one attach and ends with Replaced.
    wl_buffer* BufferFor(const SaverPicture* picture, int scale, const LayoutRect& part);
    // A buffer from BufferFor that a commit has just replaced (or whose surface has gone): a
    // part's is destroyed at once, in the same batch of requests, so that the compositor's
    // release and its acknowledgement of the destruction come back together, in one wake-up.
    void Replaced(wl_buffer* buffer);

private:
    struct Picture {
        wl_shm_pool* pool = nullptr;
        int width = 0; // in buffer pixels
        int height = 0;
        wl_buffer* whole = nullptr;
        wl_surface* holder = nullptr; // never shown; keeps `whole` in use
    };
    const Picture* PictureFor(const SaverPicture* picture, int scale);

    wl_shm* shm_;
    wl_compositor* compositor_;
    std::map<std::pair<const SaverPicture*, int>, Picture> pictures_;
    std::set<wl_buffer*> parts_; // attached, not yet replaced
};
