#pragma once
// Buffers in shared memory that the compositor reads. Each is written once when made; this
// process keeps no mapping of it, so its pixels count against the compositor, not us.

#include "SaverSurface.h"

#include <cstdint>
#include <map>
#include <utility>

struct wl_buffer;
struct wl_shm;

// A buffer of `width` x `height` XRGB pixels, all black when `rgb` is null, else from `rgb`
// (0x..RRGGBB, rows `stride` pixels apart). Null when no shared memory could be had.
wl_buffer* MakeShmBuffer(wl_shm* shm, int width, int height, const uint32_t* rgb = nullptr,
                         int stride = 0);

// Each sprite picture as a buffer, made the first time it is shown at a scale.
class WaylandPictures {
public:
    explicit WaylandPictures(wl_shm* shm) : shm_(shm) {}
    ~WaylandPictures();
    WaylandPictures(const WaylandPictures&) = delete;
    WaylandPictures& operator=(const WaylandPictures&) = delete;

    // The picture, `scale` buffer pixels to each of its own (sharp); null on failure.
    wl_buffer* BufferFor(const SaverPicture* picture, int scale);

private:
    wl_shm* shm_;
    std::map<std::pair<const SaverPicture*, int>, wl_buffer*> buffers_;
};
