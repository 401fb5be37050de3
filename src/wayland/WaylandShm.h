#pragma once
// Shared memory the compositor reads, and black buffers in it. Each buffer is written once when
// made; this process keeps no mapping of it, so its pixels count against the compositor, not us.
// Nothing of Qt: the cover put up before the toolkit is loaded uses it too.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

struct wl_buffer;
struct wl_shm;

// Bytes per pixel of WL_SHM_FORMAT_XRGB8888, the one format every compositor offers.
inline constexpr int kShmBytesPerPixel = 4;

// A shared memory file of `size` bytes beginning with the `length` bytes at `data` (zeros
// after them, or all zeros without them); -1 on failure.
int MakeShmFile(size_t size, const uint8_t* data = nullptr, size_t length = 0);

// A buffer of `width` x `height` black XRGB pixels; null when no shared memory could be had.
wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height);

// All-black buffers by size, one for all the surfaces of that size. The compositor's renderer
// may read every page of one (software rendering does), and a page of shared memory, once read,
// is memory: outputs of one size share theirs.
class WaylandBlacks {
public:
    explicit WaylandBlacks(wl_shm* shm) : shm_(shm) {}
    ~WaylandBlacks();
    WaylandBlacks(const WaylandBlacks&) = delete;
    WaylandBlacks& operator=(const WaylandBlacks&) = delete;

    // A black buffer of that many pixels, until given back as often as it was taken; null when
    // no shared memory could be had.
    wl_buffer* Take(int width, int height);
    void GiveBack(wl_buffer* buffer);

private:
    struct Black {
        wl_buffer* buffer = nullptr;
        int users = 0;
    };
    wl_shm* shm_;
    std::map<std::pair<int, int>, Black> blacks_;
};
