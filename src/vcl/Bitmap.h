#pragma once
// A bitmap of the layout, kept as its file's bytes (in the program's resources, so they cost
// no memory of their own) and read only when it is drawn: a saver that draws on the X server
// reads each picture once, to send it there, and keeps no copy.

#include <QByteArray>
#include <QImage>
#include <QSize>

class TBitmap {
public:
    TBitmap() = default;
    // From the bitmap file at `path` (a resource path such as ":/assets/Speaker.bmp").
    // A file that is missing or not a bitmap makes an empty one.
    explicit TBitmap(const QString& path);

    bool Empty() const { return size_.isEmpty(); }
    QSize Size() const { return size_; }
    // Its pixels, read afresh each time.
    QImage Image() const;

private:
    QByteArray bytes_;
    QSize size_;
};
