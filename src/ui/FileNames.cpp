/*
 * Prepares a cue's file name for the file chooser by cutting it to length and finding its
 * directory part.
 */
#include "FileNames.h"

#include "OpenDialog.h"

std::string DialogFileName(std::string_view buffer) {
    return std::string(buffer.substr(0, TOpenDialog::kMaxFileNameLength));
}

std::string InitialDirectoryOf(std::string_view fileName) {
    const size_t last = fileName.find_last_of(":\\/");
    if (last == std::string_view::npos)
        return {};
    // "/a/b.wav" has its last separator at index 2, so the three characters "/a/" are kept.
    return std::string(fileName.substr(0, last + 1));
}
