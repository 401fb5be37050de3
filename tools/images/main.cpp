// genimages OUTDIR [--sheet FILE.png]
// Writes every picture into OUTDIR; with --sheet also a preview of them all.
#include "ContactSheet.h"
#include "FileOutput.h"
#include "PictureSet.h"
#include "PngWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

// Exit code 2 marks a wrong command line, as distinct from 1 for a failure during the work.
int usage() {
    std::fprintf(stderr, "usage: genimages OUTDIR [--sheet FILE.png]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        return usage();
    }
    if (argc == 4 && std::string_view(argv[2]) != "--sheet") {
        return usage();
    }
    // Pictures are all built before the first is written, so a failure while building writes no
    // picture. A failure while writing leaves the earlier files in place.
    try {
        const std::filesystem::path outDir = argv[1];
        const std::vector<images::Picture> pictures = images::buildPictures();
        for (const images::Picture& picture : pictures) {
            const std::filesystem::path path = outDir / picture.path;
            // Makes the folders the picture's path needs, parents included; one that already
            // exists is no error, so pictures can share a folder.
            std::filesystem::create_directories(path.parent_path());
            images::writeFile(path, images::encode(picture));
        }
        if (argc == 4) {
            const images::RgbCanvas sheet = images::contactSheet(pictures);
            images::writeFile(argv[3],
                              images::encodePngRgb(sheet.width(), sheet.height(), sheet.bytes()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genimages: %s\n", e.what());
        return 1;
    }
    return 0;
}
