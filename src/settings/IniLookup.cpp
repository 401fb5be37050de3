/*
 * Walks the text line by line to locate a key and its section. FindKey returns offsets that serve
 * both reading and editing; FindValue uses them to cut out the value and clean it, and its result
 * is a view into the text passed in.
 */
#include "IniLookup.h"

#include "AsciiCase.h"
#include "Blanks.h"

KeyLookup FindKey(std::string_view text, std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    KeyLookup result;
    for (size_t pos = 0; pos < text.size();) {
        const LineSpan line = LineAt(text, pos);
        // Advanced before any continue, so that each turn moves on by at least one byte.
        pos = line.end;
        const ParsedLine parsed = ParseLine(text.substr(line.begin, line.textEnd - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (result.sectionFound)
                break; // the first section with the name ends here
            if (EqualsIgnoringAsciiCase(parsed.name, section)) {
                result.sectionFound = true;
                result.lastLineOfSection = line;
            }
            // Lines before the wanted header, and other sections' headers, change nothing in the
            // result.
            continue;
        }
        if (!result.sectionFound || parsed.kind == LineKind::Blank)
            continue;
        // Comments and unrecognised lines count too, so a new key lands below them but above the
        // blank lines that close the section.
        result.lastLineOfSection = line;
        if (parsed.kind == LineKind::Key && EqualsIgnoringAsciiCase(parsed.name, key)) {
            result.keyFound = true;
            result.keyLine = line;
            result.valueBegin = line.begin + parsed.valueOffset;
            break;
        }
    }
    return result;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const KeyLookup found = FindKey(text, section, key);
    if (!found.keyFound)
        return std::nullopt;
    return CleanValue(text.substr(found.valueBegin, found.keyLine.textEnd - found.valueBegin));
}
