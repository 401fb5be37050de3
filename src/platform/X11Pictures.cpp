#include "X11Pictures.h"

#include "Image.h"
#include "X11Connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The pixel layout QImage::Format_RGB32 has on a little-endian machine.
constexpr uint32_t kRedMask = 0xFF0000;
constexpr uint32_t kGreenMask = 0x00FF00;
constexpr uint32_t kBlueMask = 0x0000FF;
constexpr uint8_t kBitsPerPixel = 32;
constexpr uint32_t kRequestHeaderBytes = 64;
// Old and new place are composed off screen while their bounding box stays this many times
// the picture's area; a longer jump (a resized host window) is drawn in two steps.
constexpr qint64 kMaxComposedAreas = 4;

const xcb_screen_t* Screen(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

const xcb_visualtype_t* RootVisual(xcb_connection_t* c) {
    const xcb_screen_t* screen = Screen(c);
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data;
    }
    return nullptr;
}

uint8_t BitsPerPixelOfDepth(xcb_connection_t* c, uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data->bits_per_pixel;
    return 0;
}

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

bool X11Pictures::Supported(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    const xcb_visualtype_t* visual = RootVisual(c);
    const uint8_t depth = Screen(c)->root_depth;
    return visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == kRedMask && visual->green_mask == kGreenMask &&
           visual->blue_mask == kBlueMask && BitsPerPixelOfDepth(c, depth) == kBitsPerPixel &&
           xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
           Q_BYTE_ORDER == Q_LITTLE_ENDIAN && window->depth() == depth;
}

X11Pictures::X11Pictures(QWidget* window, uint32_t windowId)
    : QObject(window), window_(window), windowId_(windowId) {
    xcb_connection_t* c = X11Connection();
    const xcb_screen_t* screen = Screen(c);
    depth_ = screen->root_depth;
    gc_ = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 0};
    xcb_create_gc(c, gc_, windowId_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    // The server keeps the window black; Qt draws nothing into it.
    const uint32_t background = screen->black_pixel;
    xcb_change_window_attributes(c, windowId_, XCB_CW_BACK_PIXEL, &background);
    window_->setAttribute(Qt::WA_NoSystemBackground);
    window_->setUpdatesEnabled(false);
}

X11Pictures::~X11Pictures() {
    xcb_connection_t* c = X11Connection();
    for (const auto& [image, pixmap] : pixmaps_)
        xcb_free_pixmap(c, pixmap);
    if (scratch_)
        xcb_free_pixmap(c, scratch_);
    xcb_free_gc(c, gc_);
}

void X11Pictures::Start() {
    images_ = window_->findChildren<TImage*>(Qt::FindDirectChildrenOnly);
    for (TImage* image : images_)
        image->installEventFilter(this);
    Draw();
}

void X11Pictures::Exposed() {
    drawn_ = QRect(); // the server has cleared it to black
    ScheduleDraw();
}

bool X11Pictures::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
        ScheduleDraw();
        break;
    default:
        break;
    }
    return false;
}

// A tick hides one picture, shows another and moves all eleven: one drawing for all of it.
void X11Pictures::ScheduleDraw() {
    if (drawScheduled_)
        return;
    drawScheduled_ = true;
    QTimer::singleShot(0, this, [this] { Draw(); });
}

TImage* X11Pictures::ShownPicture() const {
    TImage* shown = nullptr;
    for (TImage* image : images_)
        if (image->isVisibleTo(window_))
            shown = image; // the last created lies on top
    return shown;
}

QRect X11Pictures::DeviceRect(const TImage* image) const {
    const qreal ratio = window_->devicePixelRatioF();
    const QRect r = image->geometry();
    return {qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
            qRound(r.height() * ratio)};
}

void X11Pictures::Draw() {
    drawScheduled_ = false;
    xcb_connection_t* c = X11Connection();
    TImage* shown = ShownPicture();
    const QRect now = shown ? DeviceRect(shown) : QRect();
    const QRect both = drawn_.united(now);
    if (shown && both != now && Area(both) <= kMaxComposedAreas * Area(now)) {
        // A step of a few pixels: the old and the new place go to the window in one copy, so
        // that nothing (a screenshot, a compositor) ever sees the picture half moved.
        const uint32_t scratch = ScratchFor(both.size());
        const xcb_rectangle_t all = XRect(QRect(QPoint(0, 0), both.size()));
        xcb_poly_fill_rectangle(c, scratch, gc_, 1, &all);
        CopyArea(c, gc_, PixmapFor(shown), scratch, now.translated(-both.topLeft()));
        CopyArea(c, gc_, scratch, windowId_, both);
    } else {
        // The new picture first, then black where only the old one was: at no moment is
        // there no picture at all.
        if (shown)
            CopyArea(c, gc_, PixmapFor(shown), windowId_, now);
        std::vector<xcb_rectangle_t> uncovered;
        for (const QRect& r : QRegion(drawn_) - QRegion(now))
            uncovered.push_back(XRect(r));
        if (!uncovered.empty())
            xcb_poly_fill_rectangle(c, windowId_, gc_, static_cast<uint32_t>(uncovered.size()),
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
    xcb_create_pixmap(c, depth_, scratch_, windowId_, static_cast<uint16_t>(scratchSize_.width()),
                      static_cast<uint16_t>(scratchSize_.height()));
    return scratch_;
}

uint32_t X11Pictures::PixmapFor(TImage* image) {
    if (const auto found = pixmaps_.find(image); found != pixmaps_.end())
        return found->second;
    const QRect device = DeviceRect(image);
    // Enlarged for a high-density screen pixel by pixel, never blurred.
    const QImage pixels = image->Picture()
                              .toImage()
                              .scaled(device.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    xcb_connection_t* c = X11Connection();
    const uint32_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth_, pixmap, windowId_, static_cast<uint16_t>(pixels.width()),
                      static_cast<uint16_t>(pixels.height()));
    // A request has a size limit: send the rows in bands that fit.
    const uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - kRequestHeaderBytes;
    const int rowBytes = static_cast<int>(pixels.bytesPerLine());
    const int bandRows = std::max(1, static_cast<int>(maxBytes / static_cast<uint32_t>(rowBytes)));
    for (int y = 0; y < pixels.height(); y += bandRows) {
        const int rows = std::min(bandRows, pixels.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc_,
                      static_cast<uint16_t>(pixels.width()), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(y), 0, depth_, static_cast<uint32_t>(rows * rowBytes),
                      pixels.constScanLine(y));
    }
    pixmaps_[image] = pixmap;
    return pixmap;
}
