/*
 * Turns a sprite picture at a given scale into shared memory and cuts buffers from it to attach.
 * BufferFor finds or builds the picture through PictureFor, then returns its kept whole buffer or
 * makes a new one over the same pool. Only part buffers go into a set, by which Replaced tells
 * what to destroy; whole buffers stay until the destructor.
 */
#include "WaylandPictures.h"

#include "PixelFormat.h"
#include "ScreenScale.h"
#include "WaylandShm.h"

#include <QImage>

#include <wayland-client-protocol.h>

#include <unistd.h>

#include <vector>

namespace {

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

} // namespace

WaylandPictures::~WaylandPictures() {
    for (wl_buffer* part : parts_)
        wl_buffer_destroy(part);
    // An entry whose making failed holds only nulls, hence the checks.
    for (const auto& [key, picture] : pictures_) {
        if (picture.holder)
            wl_surface_destroy(picture.holder);
        if (picture.whole)
            wl_buffer_destroy(picture.whole);
        if (picture.pool)
            wl_shm_pool_destroy(picture.pool);
    }
}

const WaylandPictures::Picture* WaylandPictures::PictureFor(const SaverPicture* picture,
                                                            int scale) {
    const auto key = std::make_pair(picture, scale);
    // An entry without a pool is an earlier failure: it gives null again, with no second try.
    if (const auto found = pictures_.find(key); found != pictures_.end())
        return found->second.pool ? &found->second : nullptr;
    // References into a std::map stay valid as other entries are added, so the pointer returned
    // survives later calls.
    Picture& made = pictures_[key]; // a failure is remembered too
    const QImage source = picture->Pixels();
    const Qt::TransformationMode mode =
        ScalesSmoothly(scale) ? Qt::SmoothTransformation : Qt::FastTransformation;
    const QImage pixels = source.scaled(source.size() * scale, Qt::IgnoreAspectRatio, mode)
                              .convertToFormat(QImage::Format_RGB32);
    const std::vector<uint8_t> bytes = PackedPixels(
        reinterpret_cast<const uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
        static_cast<int>(pixels.bytesPerLine() / kShmBytesPerPixel), Xrgb8888());
    // The compositor checks a buffer's offset plus its stride times its height against the
    // pool's size: a part that does not begin at the left edge needs one row more.
    const size_t poolSize = bytes.size() + static_cast<size_t>(pixels.width()) * kShmBytesPerPixel;
    const int fd = MakeShmFile(poolSize, bytes.data(), bytes.size());
    if (fd < 0)
        return nullptr;
    made.pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(poolSize));
    // libwayland duplicates the descriptor as it queues the request, so ours can be closed before
    // anything is sent.
    close(fd);
    made.width = pixels.width();
    made.height = pixels.height();
    made.whole = wl_shm_pool_create_buffer(made.pool, 0, made.width, made.height,
                                           made.width * kShmBytesPerPixel, WL_SHM_FORMAT_XRGB8888);
    made.holder = wl_compositor_create_surface(compositor_);
    wl_surface_attach(made.holder, made.whole, 0, 0);
    wl_surface_commit(made.holder);
    return &made;
}

wl_buffer* WaylandPictures::BufferFor(const SaverPicture* picture, int scale,
                                      const LayoutRect& part) {
    const Picture* p = PictureFor(picture, scale);
    if (!p)
        return nullptr;
    const LayoutRect scaled{part.x * scale, part.y * scale, part.width * scale,
                            part.height * scale};
    if (scaled == LayoutRect{0, 0, p->width, p->height})
        return p->whole;
    if (scaled.Empty() || scaled.x < 0 || scaled.y < 0 || scaled.x + scaled.width > p->width ||
        scaled.y + scaled.height > p->height)
        return nullptr;
    // Rows keep the whole picture's stride, so each step down skips what lies outside the part. In
    // a picture 64 buffer pixels wide, at four bytes each, the stride is 256, and a part at x 4, y
    // 6 starts at byte 6 * 256 + 4 * 4 = 1552.
    const int stride = p->width * kShmBytesPerPixel;
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(p->pool, scaled.y * stride + scaled.x * kShmBytesPerPixel,
                                  scaled.width, scaled.height, stride, WL_SHM_FORMAT_XRGB8888);
    parts_.insert(buffer);
    return buffer;
}

void WaylandPictures::Replaced(wl_buffer* buffer) {
    // A whole picture's buffer is not in the set, so it is left alone for the next time.
    if (buffer && parts_.erase(buffer) != 0)
        wl_buffer_destroy(buffer);
}
