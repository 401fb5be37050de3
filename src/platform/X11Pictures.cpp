#include "X11Pictures.h"

#include "Image.h"
#include "X11Connection.h"

#include <QImage>
#include <QRegion>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kRequestHeaderBytes = 64;
constexpr uint32_t kBlack = 0;
// Old and new place are composed off screen while their bounding box stays this many times
// the picture's area; a longer jump (a resized area) is drawn in two steps.
constexpr qint64 kMaxComposedAreas = 4;

xcb_rectangle_t XRect(const QRect& r) {
    return {static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())};
}

// Copies the top-left `to.size()` of `from` to the place `to` in `into`.
void CopyArea(xcb_connection_t* c, uint32_t gc, uint32_t from, uint32_t into, const QRect& to) {
    const xcb_rectangle_t r = XRect(to);
    xcb_copy_area(c, from, into, gc, 0, 0, r.x, r.y, r.width, r.height);
}

qint64 Area(const QRect& r) {
    return static_cast<qint64>(r.width()) * r.height();
}

} // namespace

X11Pictures::X11Pictures(uint32_t window, uint8_t depth, const PixelFormat& format, qreal ratio,
                         SaverPictures pictures)
    : window_(window), depth_(depth), format_(format), ratio_(ratio), pictures_(pictures) {
    xcb_connection_t* c = X11Connection();
    gc_ = xcb_generate_id(c);
    const uint32_t values[] = {PackedPixel(kBlack, format_), 0};
    xcb_create_gc(c, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
}

X11Pictures::~X11Pictures() {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    for (const auto& [image, uploaded] : pixmaps_)
        xcb_free_pixmap(c, uploaded.pixmap);
    if (scratch_)
        xcb_free_pixmap(c, scratch_);
    xcb_free_gc(c, gc_);
    xcb_flush(c);
}

void X11Pictures::Exposed() {
    drawn_ = QRect(); // the server has cleared it to black
    ScheduleDraw();
}

void X11Pictures::ScheduleDraw() {
    draw_.Schedule();
}

QRect X11Pictures::DeviceRect(const TImage* image) const {
    const QRect r = image->geometry();
    return {qRound(r.x() * ratio_), qRound(r.y() * ratio_), qRound(r.width() * ratio_),
            qRound(r.height() * ratio_)};
}

void X11Pictures::Draw() {
    xcb_connection_t* c = X11Connection();
    const TImage* shown = ShownPicture(pictures_);
    const QRect now = shown ? DeviceRect(shown) : QRect();
    const QRect both = drawn_.united(now);
    if (shown && both != now && Area(both) <= kMaxComposedAreas * Area(now)) {
        // A step of a few pixels: the old and the new place go to the window in one copy, so
        // that nothing (a screenshot, a compositor) ever sees the picture half moved.
        const uint32_t scratch = ScratchFor(both.size());
        const xcb_rectangle_t all = XRect(QRect(QPoint(0, 0), both.size()));
        xcb_poly_fill_rectangle(c, scratch, gc_, 1, &all);
        CopyArea(c, gc_, PixmapFor(shown, now.size()), scratch, now.translated(-both.topLeft()));
        CopyArea(c, gc_, scratch, window_, both);
    } else {
        // The new picture first, then black where only the old one was: at no moment is
        // there no picture at all.
        if (shown)
            CopyArea(c, gc_, PixmapFor(shown, now.size()), window_, now);
        std::vector<xcb_rectangle_t> uncovered;
        for (const QRect& r : QRegion(drawn_) - QRegion(now))
            uncovered.push_back(XRect(r));
        if (!uncovered.empty())
            xcb_poly_fill_rectangle(c, window_, gc_, static_cast<uint32_t>(uncovered.size()),
                                    uncovered.data());
    }
    xcb_flush(c);
    drawn_ = now;
}

uint32_t X11Pictures::ScratchFor(QSize size) {
    if (scratch_ && scratchSize_.expandedTo(size) == scratchSize_)
        return scratch_;
    xcb_connection_t* c = X11Connection();
    if (scratch_)
        xcb_free_pixmap(c, scratch_);
    scratchSize_ = scratchSize_.expandedTo(size);
    scratch_ = xcb_generate_id(c);
    xcb_create_pixmap(c, depth_, scratch_, window_, static_cast<uint16_t>(scratchSize_.width()),
                      static_cast<uint16_t>(scratchSize_.height()));
    return scratch_;
}

// The picture at `size` device pixels, uploaded once for each size it is shown at.
uint32_t X11Pictures::PixmapFor(const TImage* image, QSize size) {
    xcb_connection_t* c = X11Connection();
    if (const auto found = pixmaps_.find(image); found != pixmaps_.end()) {
        if (found->second.size == size)
            return found->second.pixmap;
        xcb_free_pixmap(c, found->second.pixmap);
        pixmaps_.erase(found);
    }
    // Enlarged for a high-density screen pixel by pixel, never blurred; averaged when smaller.
    const QImage source = image->Picture().Image();
    const Qt::TransformationMode mode =
        size.width() < source.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
    const QImage pixels =
        source.scaled(size, Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32);
    const std::vector<uint8_t> data =
        PackedPixels(reinterpret_cast<const uint32_t*>(pixels.constBits()), pixels.width(),
                     pixels.height(), static_cast<int>(pixels.bytesPerLine() / 4), format_);
    const uint32_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth_, pixmap, window_, static_cast<uint16_t>(pixels.width()),
                      static_cast<uint16_t>(pixels.height()));
    // A request has a size limit: send the rows in bands that fit.
    const uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - kRequestHeaderBytes;
    const int rowBytes = PackedRowBytes(pixels.width(), format_);
    const int bandRows = std::max(1, static_cast<int>(maxBytes / static_cast<uint32_t>(rowBytes)));
    for (int y = 0; y < pixels.height(); y += bandRows) {
        const int rows = std::min(bandRows, pixels.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc_,
                      static_cast<uint16_t>(pixels.width()), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(y), 0, depth_, static_cast<uint32_t>(rows * rowBytes),
                      data.data() + static_cast<size_t>(y) * rowBytes);
    }
    pixmaps_[image] = {pixmap, size};
    return pixmap;
}
