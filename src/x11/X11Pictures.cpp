#include "X11Pictures.h"

#include "ScreenScale.h"
#include "X11Connection.h"

#include <QImage>
#include <QRegion>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kRequestHeaderBytes = 64;

xcb_rectangle_t XRect(const QRect& r) {
    return {static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())};
}

// Copies `to.size()` of `from`, from `at` on, to the place `to` in `into`.
void CopyArea(xcb_connection_t* c, uint32_t gc, uint32_t from, uint32_t into, const QRect& to,
              QPoint at = {}) {
    const xcb_rectangle_t r = XRect(to);
    xcb_copy_area(c, from, into, gc, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                  r.x, r.y, r.width, r.height);
}

} // namespace

X11Pictures::X11Pictures(xcb_connection_t* c, uint32_t window, uint8_t depth,
                         const PixelFormat& format, qreal ratio, SaverPictures pictures)
    : c_(c), window_(window), depth_(depth), format_(format), ratio_(ratio), pictures_(pictures) {
    gc_ = xcb_generate_id(c_);
    const uint32_t values[] = {PackedPixel(kBlack, format_), 0};
    xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
}

X11Pictures::~X11Pictures() {
    xcb_connection_t* c = c_;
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

QRect X11Pictures::DeviceRect(const SaverPicture* image) const {
    const QRect r = image->Bounds();
    return {qRound(r.x() * ratio_), qRound(r.y() * ratio_), qRound(r.width() * ratio_),
            qRound(r.height() * ratio_)};
}

void X11Pictures::Draw() {
    const SaverPicture* shown = ShownPicture(pictures_);
    const QRect now = shown ? DeviceRect(shown) : QRect();
    const QRect both = drawn_.united(now);
    if (shown)
        PrepareScratch(now.size());
    const QRect reach(now.topLeft() - scratchMargin_, now.bottomRight() + scratchMargin_);
    if (shown && both != now && reach.contains(both)) {
        // A step of a few pixels: the old and the new place go to the window in one copy, so
        // that nothing (a screenshot, a compositor) ever sees the picture half moved. The
        // scratch's margin is black already, so the new picture is all that goes into it.
        CopyArea(c_, gc_, PixmapFor(shown, now.size()), scratch_,
                 QRect(scratchMargin_, now.size()));
        CopyArea(c_, gc_, scratch_, window_, both,
                 scratchMargin_ - (now.topLeft() - both.topLeft()));
    } else {
        // The new picture first, then black where only the old one was: at no moment is
        // there no picture at all.
        if (shown)
            CopyArea(c_, gc_, PixmapFor(shown, now.size()), window_, now);
        std::vector<xcb_rectangle_t> uncovered;
        for (const QRect& r : QRegion(drawn_) - QRegion(now))
            uncovered.push_back(XRect(r));
        if (!uncovered.empty())
            xcb_poly_fill_rectangle(c_, window_, gc_, static_cast<uint32_t>(uncovered.size()),
                                    uncovered.data());
    }
    xcb_flush(c_);
    drawn_ = now;
}

void X11Pictures::PrepareScratch(QSize size) {
    if (scratch_ && size == scratchPicture_)
        return;
    if (scratch_)
        xcb_free_pixmap(c_, scratch_);
    scratchPicture_ = size;
    scratchMargin_ = QPoint(size.width() / 2, size.height() / 2);
    const QSize whole = size + QSize(2 * scratchMargin_.x(), 2 * scratchMargin_.y());
    scratch_ = xcb_generate_id(c_);
    xcb_create_pixmap(c_, depth_, scratch_, window_, static_cast<uint16_t>(whole.width()),
                      static_cast<uint16_t>(whole.height()));
    const xcb_rectangle_t all = XRect(QRect(QPoint(0, 0), whole));
    xcb_poly_fill_rectangle(c_, scratch_, gc_, 1, &all);
}

// The picture at `size` device pixels, uploaded once for each size it is shown at.
uint32_t X11Pictures::PixmapFor(const SaverPicture* image, QSize size) {
    xcb_connection_t* c = c_;
    if (const auto found = pixmaps_.find(image); found != pixmaps_.end()) {
        if (found->second.size == size)
            return found->second.pixmap;
        xcb_free_pixmap(c, found->second.pixmap);
        pixmaps_.erase(found);
    }
    const QImage source = image->Pixels();
    const Qt::TransformationMode mode =
        ScalesSmoothly(static_cast<double>(size.width()) / source.width())
            ? Qt::SmoothTransformation
            : Qt::FastTransformation;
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
