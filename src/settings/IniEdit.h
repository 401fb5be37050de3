#pragma once
// Setting one key in profile text while every other byte stays as it was.

#include <cstddef>
#include <string>
#include <string_view>

// The text's [begin, end) to be replaced by `replacement`.
struct TextEdit {
    size_t begin = 0;
    size_t end = 0;
    std::string replacement;
};

// The edit that sets section/key to value, which is written as given, as Windows writes it: an
// existing key keeps its line up to the '=' (its spelling too) and gets the value after it; a
// missing key goes after the last non-blank line of its section; a missing section goes at the
// end. New lines use the text's own line ends, or `lineEndWhenNone` in a text without any. The
// caller has checked that no name or value would break the line structure (see ProfileFile.h).
TextEdit ValueEdit(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value, std::string_view lineEndWhenNone = "\n");
