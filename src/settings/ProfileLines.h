#pragma once
// A profile file as text, decoded line by line, so that an edit of the text rewrites only the
// lines it touches, in the file's own encoding, and every other line keeps its bytes, whatever
// they decode to.

#include "ProfileEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    // Bytes: the file as it is; otherwise UTF-8 without the mark, whatever could not be decoded
    // replaced (see UnicodeText.h).
    std::string text;
};

ProfileText DecodeProfile(std::string_view fileBytes);

// The file's bytes with the text's [begin, end) replaced by `replacement` (UTF-8). The text and
// the bytes are cut alike at the start of each line, and at the end when the file ends on a
// whole code unit (no more text can follow a lone byte at the end of UTF-16); the lines from the
// last cut at or before `begin` to the first at or after `end` are encoded anew from their
// edited text, and the bytes before and after them stay as they are.
std::string EditedBytes(std::string_view fileBytes, const ProfileText& profile, size_t begin,
                        size_t end, std::string_view replacement);
