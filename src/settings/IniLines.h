#pragma once
// Splitting profile text into lines and telling what each line is. Works on the raw bytes, so
// that an editor can keep every line it does not change exactly as it was.

#include <cstddef>
#include <string_view>

// One line of the text, as offsets into it: [begin, textEnd) is the line without its end,
// [textEnd, end) is "\n", "\r\n", a lone "\r" at the end of the text, or nothing.
struct LineSpan {
    size_t begin = 0;
    size_t textEnd = 0;
    size_t end = 0;
};

// The line starting at `begin` (which must be below text.size()).
LineSpan LineAt(std::string_view text, size_t begin);
// True when the line ends in "\n"; the last line of a text may not.
bool HasNewline(std::string_view text, const LineSpan& line);
// "\r\n" when the text's first line ends that way, else "\n".
std::string_view LineEndStyle(std::string_view text);

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section or key name, trimmed
    size_t valueOffset = 0; // Key: where the value starts in the line (right after '=')
};

// `line` is the text of one line without its end.
ParsedLine ParseLine(std::string_view line);

// A key line's value as a reader sees it: cut at a NUL byte, trimmed, one pair of matching
// quotes removed. `raw` is the line from ParsedLine::valueOffset on.
std::string_view CleanValue(std::string_view raw);
