/*
 * Draws the full list of pictures in memory, each paired with its path and format, and turns one
 * picture at a time into file bytes. Drawing and encoding are separate, so the same list can also
 * be previewed without encoding it.
 */
#include "PictureSet.h"

#include "BmpWriter.h"
#include "IconArt.h"
#include "LogoArt.h"
#include "PngWriter.h"
#include "SpeakerGlyph.h"
#include "SpriteRenderer.h"
#include "SpriteViews.h"

namespace images {

namespace {

constexpr int kIconBmpSize = 32;
constexpr int kIconPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

std::vector<Picture> buildPictures() {
    std::vector<Picture> pictures;
    // One scene serves all views, so scale and origin match from frame to frame.
    const BoxScene scene = spriteScene();
    // Runs in frame number order, not turn order; turnStepOf supplies the angle.
    for (int frame = 0; frame < kSpriteFrameCount; ++frame) {
        const auto view = static_cast<SpriteView>(frame);
        pictures.push_back(
            {spriteViewFile(view), FileFormat::Bmp4, renderSpriteView(scene, turnStepOf(view))});
    }
    pictures.push_back({"ImageVantu.bmp", FileFormat::Bmp4, drawLogo()});
    pictures.push_back({"Speaker.bmp", FileFormat::Bmp4, drawSpeakerGlyph()});
    pictures.push_back({"icons/vantusav-" + std::to_string(kIconBmpSize) + ".bmp", FileFormat::Bmp4,
                        drawIcon(kIconBmpSize)});
    for (int size : kIconPngSizes) {
        pictures.push_back({"icons/vantusav-" + std::to_string(size) + ".png",
                            FileFormat::PngClearIndex0, drawIcon(size)});
    }
    return pictures;
}

Bytes encode(const Picture& picture) {
    switch (picture.format) {
    case FileFormat::Bmp4:
        return encodeBmp4(picture.image);
    case FileFormat::PngClearIndex0:
        // Clears the area around the icon's tile, the only place index 0 is used.
        return encodePngIndexed(picture.image, std::uint8_t{0});
    }
    // Reached only by a value outside the enum, which gives empty output.
    return {};
}

} // namespace images
