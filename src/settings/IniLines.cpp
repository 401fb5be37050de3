/*
 * Cuts text into lines by offset and classifies them without copying. A span's end is where the
 * next line begins, so a caller can walk the text with LineAt, hand each line's text to ParseLine
 * and a key's remainder to CleanValue. The views returned point into the caller's text, which must
 * outlive them.
 */
#include "IniLines.h"

#include "Blanks.h"

namespace {
constexpr char kCommentStart = ';';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kKeyValueSeparator = '=';
} // namespace

LineSpan LineAt(std::string_view text, size_t begin) {
    LineSpan line;
    line.begin = begin;
    const size_t newline = text.find('\n', begin);
    if (newline == std::string_view::npos) {
        line.end = text.size();
        line.textEnd = text.size();
    } else {
        line.end = newline + 1;
        line.textEnd = newline;
    }
    // The bound keeps an empty line from looking at the byte before its start.
    if (line.textEnd > begin && text[line.textEnd - 1] == '\r')
        --line.textEnd;
    return line;
}

bool HasNewline(std::string_view text, const LineSpan& line) {
    return line.end > line.begin && text[line.end - 1] == '\n';
}

std::string_view LineEndStyle(std::string_view text) {
    const size_t newline = text.find('\n');
    if (newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    const std::string_view content = TrimLeadingBlanks(line);
    if (content.empty())
        return parsed;
    if (content.front() == kCommentStart) {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    if (content.front() == kSectionOpen) {
        parsed.kind = LineKind::Section;
        const std::string_view inner = content.substr(1);
        // Without a ']' the whole rest is the name: "[ Main" gives "Main".
        parsed.name = TrimBlanks(inner.substr(0, inner.find(kSectionClose)));
        return parsed;
    }
    const size_t separator = line.find(kKeyValueSeparator);
    if (separator == std::string_view::npos) {
        parsed.kind = LineKind::Other;
        return parsed;
    }
    parsed.kind = LineKind::Key;
    parsed.name = TrimBlanks(line.substr(0, separator));
    // Counted in `line`, not in `content`, so leading blanks are included: " k=v=w" gives 3 and
    // the value keeps its '='.
    parsed.valueOffset = separator + 1;
    return parsed;
}

std::string_view CleanValue(std::string_view raw) {
    std::string_view value = TrimBlanks(raw.substr(0, raw.find('\0')));
    // The size check stops a lone quote from matching itself. Blanks inside the quotes survive, as
    // trimming came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}
