/*
 * Works out a single replacement in the text and leaves applying it to the caller. ValueEdit trims
 * the names, picks the line end and looks the key up once; the result decides between replacing a
 * value, adding a line to the section and appending a section. The two adding paths return an
 * empty range, so they remove no existing byte.
 */
#include "IniEdit.h"

#include "Blanks.h"
#include "IniLookup.h"

namespace {

// What must follow the line so that the next one starts on a line of its own.
std::string_view MissingLineEnd(std::string_view text, const LineSpan& line,
                                std::string_view lineEnd) {
    if (HasNewline(text, line))
        return {};
    // For "a=1\r" at the end of the text, a full "\r\n" would give "\r\r\n"; the newline alone
    // completes the pair.
    if (line.textEnd < line.end)
        return "\n"; // it already ends in a lone '\r'
    return lineEnd;
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view lineEnd) {
    std::string line;
    line.reserve(key.size() + 1 + value.size() + lineEnd.size());
    line.append(key).append("=").append(value).append(lineEnd);
    return line;
}

// Stops at textEnd, so the line keeps its own end. In "a = 1\r\n" the range is [3, 5), and the
// blank after '=' goes with the old value.
TextEdit ReplaceValue(const KeyLookup& found, std::string_view value) {
    return {found.valueBegin, found.keyLine.textEnd, std::string(value)};
}

TextEdit InsertIntoSection(std::string_view text, const KeyLookup& found, std::string_view key,
                           std::string_view value, std::string_view lineEnd) {
    const LineSpan& after = found.lastLineOfSection;
    std::string lines(MissingLineEnd(text, after, lineEnd));
    lines.append(KeyLine(key, value, lineEnd));
    return {after.end, after.end, std::move(lines)};
}

LineSpan LastLine(std::string_view text) {
    // text is not empty; its last line ends at its own newline, if any
    const size_t searchEnd = text.back() == '\n' ? text.size() - 1 : text.size();
    size_t begin = 0;
    // For a text of just "\n", searchEnd is 0 and searchEnd - 1 would wrap around.
    if (searchEnd > 0) {
        const size_t previousNewline = text.rfind('\n', searchEnd - 1);
        if (previousNewline != std::string_view::npos)
            begin = previousNewline + 1;
    }
    return LineAt(text, begin);
}

TextEdit AppendSection(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value, std::string_view lineEnd) {
    std::string lines;
    if (!text.empty()) {
        const LineSpan last = LastLine(text);
        lines.append(MissingLineEnd(text, last, lineEnd));
        // A last line of only blanks already separates the sections.
        const std::string_view lastText = text.substr(last.begin, last.textEnd - last.begin);
        if (!TrimBlanks(lastText).empty())
            lines.append(lineEnd); // a blank line between sections
    }
    lines.append("[").append(section).append("]").append(lineEnd);
    lines.append(KeyLine(key, value, lineEnd));
    return {text.size(), text.size(), std::move(lines)};
}

} // namespace

TextEdit ValueEdit(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value, std::string_view lineEndWhenNone) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // LineEndStyle answers "\n" for a text without newlines, which would override the caller's
    // choice.
    const std::string_view lineEnd =
        text.find('\n') == std::string_view::npos ? lineEndWhenNone : LineEndStyle(text);
    const KeyLookup found = FindKey(text, section, key);
    if (found.keyFound)
        return ReplaceValue(found, value);
    if (found.sectionFound)
        return InsertIntoSection(text, found, key, value, lineEnd);
    return AppendSection(text, section, key, value, lineEnd);
}
