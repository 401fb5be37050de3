/*
 * Makes the shared memory behind Wayland buffers and keeps one black buffer per size with a count
 * of its users. Take creates the buffer on the first request for a size and raises the count;
 * GiveBack lowers it and destroys the buffer at zero, so each Take needs one GiveBack with the
 * same pointer.
 */
#include "WaylandShm.h"

#include <wayland-client-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // pwrite may write less than asked, so the next round goes on from `done`; a return of
        // zero counts as failure, or the loop could spin.
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int MakeShmFile(size_t size, const uint8_t* data, size_t length) {
    const int fd = memfd_create("vantusav-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // A new memory file reads as zeros: a black buffer needs no writing at all.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0 || (data && !WriteAll(fd, data, length))) {
        close(fd);
        return -1;
    }
    return fd;
}

wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height) {
    const int rowBytes = width * kShmBytesPerPixel;
    // For 1920 x 1080, a row is 7680 bytes and the file 8294400.
    const size_t size = static_cast<size_t>(rowBytes) * height;
    const int fd = MakeShmFile(size);
    if (fd < 0)
        return nullptr;
    // The request carries a copy of the descriptor: ours can go at once.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    close(fd);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, rowBytes, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive in the compositor, so the pool object need not
    // outlive this call.
    wl_shm_pool_destroy(pool);
    return buffer;
}

WaylandBlacks::~WaylandBlacks() {
    for (const auto& [size, black] : blacks_)
        wl_buffer_destroy(black.buffer);
}

wl_buffer* WaylandBlacks::Take(int width, int height) {
    const auto size = std::make_pair(width, height);
    auto found = blacks_.find(size);
    if (found == blacks_.end()) {
        wl_buffer* buffer = MakeBlackBuffer(shm_, width, height);
        if (!buffer)
            return nullptr;
        // Starts at zero users, because the increment below counts new and found buffers alike.
        found = blacks_.emplace(size, Black{buffer, 0}).first;
    }
    ++found->second.users;
    return found->second.buffer;
}

void WaylandBlacks::GiveBack(wl_buffer* buffer) {
    for (auto it = blacks_.begin(); it != blacks_.end(); ++it)
        if (it->second.buffer == buffer) {
            if (--it->second.users == 0) {
                wl_buffer_destroy(buffer);
                blacks_.erase(it);
            }
            return;
        }
}
