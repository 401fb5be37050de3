#pragma once
// Replacing a file's contents so that a crash or a full disk never leaves it half written.

#include <string>
#include <string_view>
#include <sys/types.h>

// Writes `contents` to a new file beside `path`, flushes it to disk and renames it over `path`
// with the permission bits `mode`. On failure `path` is untouched and the new file is gone.
// `path` must not be a symbolic link (resolve it first), or the link itself is replaced.
// On failure errno says why.
[[nodiscard]] bool ReplaceFileContents(const std::string& path, std::string_view contents,
                                       mode_t mode);
