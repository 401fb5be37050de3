/*
 * Makes the shared memory buffers the compositor draws from, in three layers. MakeShmBuffer fills
 * a memory file and wraps it as one buffer. WaylandBlacks shares black buffers by size and counts
 * their users, so each Take needs one GiveBack. WaylandPictures keeps one pool for each picture
 * and scale, and cuts parts out of it without copying pixels; a part lives until Replaced or the
 * destructor.
 */
#include "WaylandBuffers.h"

#include "PixelFormat.h"
#include "ScreenScale.h"

#include <QImage>

#include <wayland-client-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kBytesPerPixel = 4;

// WL_SHM_FORMAT_XRGB8888: a little-endian 32-bit word per pixel, whatever the host's order.
PixelFormat Xrgb8888() {
    // Red lies in the highest of the three colour bytes and the word is stored low byte first, so
    // the pixel 0x112233 lies in memory as 33 22 11 and an unused byte.
    PixelFormat f;
    f.redMask = 0xFF0000;
    f.greenMask = 0x00FF00;
    f.blueMask = 0x0000FF;
    f.bitsPerPixel = 32;
    f.scanlinePad = 32;
    f.msbFirst = false;
    return f;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped: after 1000
// of 4096 bytes, the next writes 3096 at offset 1000. A write of nothing counts as failure, which
// keeps the loop from spinning.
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

// A shared memory file of `size` bytes, holding `bytes` when given (else zeros); -1 on failure.
int MakeShmFile(size_t size, const std::vector<uint8_t>* bytes) {
    const int fd = memfd_create("vantusav-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // A new memory file reads as zeros: a black buffer needs no writing at all.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        (bytes && !WriteAll(fd, bytes->data(), bytes->size()))) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

wl_buffer* MakeShmBuffer(wl_shm* shm, int width, int height, const uint32_t* rgb, int stride) {
    const int rowBytes = width * kBytesPerPixel;
    // Widened before the multiplication, so that the product is not worked out in int. At 1920 x
    // 1080 a row is 7680 bytes and the buffer 8294400.
    const size_t size = static_cast<size_t>(rowBytes) * height;
    std::vector<uint8_t> bytes;
    if (rgb)
        bytes = PackedPixels(rgb, width, height, stride, Xrgb8888());
    const int fd = MakeShmFile(size, rgb ? &bytes : nullptr);
    if (fd < 0)
        return nullptr;
    // The request carries a copy of the descriptor: ours can go at once.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    close(fd);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, rowBytes, WL_SHM_FORMAT_XRGB8888);
    // The compositor keeps the pool's memory until the buffers made from it are gone, so the
    // buffer outlives this.
    wl_shm_pool_destroy(pool);
    return buffer;
}

WaylandBlacks::~WaylandBlacks() {
    for (const auto& [size, black] : blacks_)
        wl_buffer_destroy(black.buffer);
}

// Two covers of 1920 x 1080 get the same buffer, with users at 2. A failure leaves no entry, so
// the next call for that size tries again.
wl_buffer* WaylandBlacks::Take(int width, int height) {
    const auto size = std::make_pair(width, height);
    auto found = blacks_.find(size);
    if (found == blacks_.end()) {
        wl_buffer* buffer = MakeShmBuffer(shm_, width, height);
        if (!buffer)
            return nullptr;
        found = blacks_.emplace(size, Black{buffer, 0}).first;
    }
    ++found->second.users;
    return found->second.buffer;
}

// The map is keyed by size, so the buffer is looked for entry by entry; one that is not here is
// ignored. The return matters after the erase, which leaves the iterator invalid.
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

WaylandPictures::~WaylandPictures() {
    for (wl_buffer* part : parts_)
        wl_buffer_destroy(part);
    // An entry whose memory file could not be made has none of the three, hence the checks.
    for (const auto& [key, picture] : pictures_) {
        if (picture.holder)
            wl_surface_destroy(picture.holder);
        if (picture.whole)
            wl_buffer_destroy(picture.whole);
        if (picture.pool)
            wl_shm_pool_destroy(picture.pool);
    }
}

const WaylandPictures::Picture* WaylandPictures::PictureFor(const SaverPicture* picture, int scale) {
    const auto key = std::make_pair(picture, scale);
    // An entry without a pool is a failure remembered from an earlier call: it gives null again
    // without scaling the picture anew. The key is the picture's address, so pixels changed behind
    // the same address would not be noticed.
    if (const auto found = pictures_.find(key); found != pictures_.end())
        return found->second.pool ? &found->second : nullptr;
    Picture& made = pictures_[key]; // a failure is remembered too
    const QImage source = picture->Pixels();
    const Qt::TransformationMode mode =
        ScalesSmoothly(scale) ? Qt::SmoothTransformation : Qt::FastTransformation;
    const QImage pixels = source.scaled(source.size() * scale, Qt::IgnoreAspectRatio, mode)
                              .convertToFormat(QImage::Format_RGB32);
    const std::vector<uint8_t> bytes = PackedPixels(
        reinterpret_cast<const uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
        static_cast<int>(pixels.bytesPerLine() / kBytesPerPixel), Xrgb8888());
    // The compositor checks a buffer's offset plus its stride times its height against the
    // pool's size: a part that does not begin at the left edge needs one row more.
    const size_t poolSize = bytes.size() + static_cast<size_t>(pixels.width()) * kBytesPerPixel;
    const int fd = MakeShmFile(poolSize, &bytes);
    if (fd < 0)
        return nullptr;
    made.pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(poolSize));
    close(fd);
    made.width = pixels.width();
    made.height = pixels.height();
    made.whole = wl_shm_pool_create_buffer(made.pool, 0, made.width, made.height,
                                           made.width * kBytesPerPixel, WL_SHM_FORMAT_XRGB8888);
    // This surface gets no role, so it is never shown; it only has the whole picture attached and
    // committed.
    made.holder = wl_compositor_create_surface(compositor_);
    wl_surface_attach(made.holder, made.whole, 0, 0);
    wl_surface_commit(made.holder);
    return &made;
}

// The part is in the picture's own pixels. At scale 2, {5, 3, 20, 10} becomes {10, 6, 40, 20}; in
// a scaled picture 200 pixels wide the stride is 800, and the part starts at byte 6 * 800 + 10 * 4
// = 4840. An empty part, or one reaching outside the picture, gives null.
wl_buffer* WaylandPictures::BufferFor(const SaverPicture* picture, int scale, const LayoutRect& part) {
    const Picture* p = PictureFor(picture, scale);
    if (!p)
        return nullptr;
    const LayoutRect scaled{part.x * scale, part.y * scale, part.width * scale,
                            part.height * scale};
    // The whole picture's buffer is shared and stays out of parts_, so Replaced leaves it alone.
    if (scaled == LayoutRect{0, 0, p->width, p->height})
        return p->whole;
    if (scaled.Empty() || scaled.x < 0 || scaled.y < 0 || scaled.x + scaled.width > p->width ||
        scaled.y + scaled.height > p->height)
        return nullptr;
    const int stride = p->width * kBytesPerPixel;
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(p->pool, scaled.y * stride + scaled.x * kBytesPerPixel,
                                  scaled.width, scaled.height, stride, WL_SHM_FORMAT_XRGB8888);
    parts_.insert(buffer);
    return buffer;
}

// Destroys a cut part once the caller has put another buffer in its place. Null and whole pictures
// pass through untouched.
void WaylandPictures::Replaced(wl_buffer* buffer) {
    if (buffer && parts_.erase(buffer) != 0)
        wl_buffer_destroy(buffer);
}
