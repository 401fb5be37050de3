#pragma once
// A profile file as text, line by line: where each line starts in the text and in the file's
// bytes, so that an edit of the text rewrites only the lines it touches, in the file's own
// encoding, and every other line keeps its bytes, whatever they decode to.

#include "ProfileEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A place where the text and the file's bytes can be cut alike.
struct ProfileCut {
    size_t text = 0;
    size_t bytes = 0;
};

struct ProfileLines {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    // Bytes: the file as it is; otherwise UTF-8 without the mark, whatever could not be decoded
    // replaced (see UnicodeText.h).
    std::string text;
    // Ascending: the start of each line, and the end when the file ends on a whole code unit
    // (more text can follow a lone byte at the end of UTF-16 only if that line is written anew).
    std::vector<ProfileCut> cuts;
};

ProfileLines SplitProfile(std::string_view fileBytes);

// The file's bytes with the text's [begin, end) replaced by `replacement` (UTF-8): the lines
// from the last cut at or before `begin` to the first at or after `end` are encoded anew from
// their edited text, the bytes before and after them stay as they are.
std::string EditedBytes(std::string_view fileBytes, const ProfileLines& lines, size_t begin,
                        size_t end, std::string_view replacement);
