#include "WaylandBuffers.h"

#include "PixelFormat.h"

#include <QImage>

#include <wayland-client-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kBytesPerPixel = 4;

// WL_SHM_FORMAT_XRGB8888: a little-endian 32-bit word per pixel, whatever the host's order.
PixelFormat Xrgb8888() {
    PixelFormat f;
    f.redMask = 0xFF0000;
    f.greenMask = 0x00FF00;
    f.blueMask = 0x0000FF;
    f.bitsPerPixel = 32;
    f.scanlinePad = 32;
    f.msbFirst = false;
    return f;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

wl_buffer* MakeShmBuffer(wl_shm* shm, int width, int height, const uint32_t* rgb, int stride) {
    const int rowBytes = width * kBytesPerPixel;
    const size_t size = static_cast<size_t>(rowBytes) * height;
    const int fd = memfd_create("vantusav-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // A new memory file reads as zeros: a black buffer needs no writing at all.
    bool ok = ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (ok && rgb) {
        const std::vector<uint8_t> bytes = PackedPixels(rgb, width, height, stride, Xrgb8888());
        ok = WriteAll(fd, bytes.data(), bytes.size());
    }
    wl_buffer* buffer = nullptr;
    if (ok) {
        // The request carries a copy of the descriptor: ours can go at once.
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
        buffer =
            wl_shm_pool_create_buffer(pool, 0, width, height, rowBytes, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}

WaylandPictures::~WaylandPictures() {
    for (const auto& [key, buffer] : buffers_)
        if (buffer)
            wl_buffer_destroy(buffer);
}

wl_buffer* WaylandPictures::BufferFor(const SaverPicture* picture, int scale) {
    const auto key = std::make_pair(picture, scale);
    if (const auto found = buffers_.find(key); found != buffers_.end())
        return found->second;
    const QImage source = picture->Pixels();
    // Enlarged pixel by pixel for a high-density output, never blurred.
    const QImage pixels =
        source.scaled(source.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    wl_buffer* buffer = MakeShmBuffer(shm_, pixels.width(), pixels.height(),
                                      reinterpret_cast<const uint32_t*>(pixels.constBits()),
                                      static_cast<int>(pixels.bytesPerLine() / kBytesPerPixel));
    buffers_[key] = buffer;
    return buffer;
}
