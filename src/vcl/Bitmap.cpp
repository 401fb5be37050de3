/*
 * Finds a picture's bytes in the program's resources, works out its size once at construction, and
 * decodes the pixels at each Image call, both through BmpDecode.
 */
#include "Bitmap.h"

#include "BmpDecode.h"

#include <QResource>

namespace {

std::span<const uint8_t> Bytes(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

} // namespace

TBitmap::TBitmap(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid())
        return;
    // Stored as they are, the bytes are read where they lie; compressed, they are unpacked once.
    bytes_ = resource.compressionAlgorithm() == QResource::NoCompression
                 ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                           static_cast<qsizetype>(resource.size()))
                 : resource.uncompressedData();
    // A size is found only when the header is supported and every row is present, so a file cut
    // short leaves the bitmap empty as well.
    if (const std::optional<BmpSize> size = BmpSizeOf(Bytes(bytes_)))
        size_ = QSize(size->width, size->height);
    else
        bytes_.clear();
}

QImage TBitmap::Image() const {
    if (Empty())
        return {};
    QImage image(size_, QImage::Format_RGB32);
    // Format_RGB32 holds 0xffRRGGBB per pixel, as DecodeBmp writes it. The stride counts pixels,
    // hence bytesPerLine divided by 4.
    if (image.isNull() || !DecodeBmp(Bytes(bytes_), reinterpret_cast<uint32_t*>(image.bits()),
                                     static_cast<size_t>(image.bytesPerLine()) / 4))
        return {};
    return image;
}
