#pragma once
// Finding a key in profile text. Only the first section with the name is consulted, and in it
// the first key with the name wins. One pass over the text, stopping as soon as the key is found.

#include "IniLines.h"

#include <optional>
#include <string_view>

struct KeyLookup {
    bool sectionFound = false;
    bool keyFound = false;
    LineSpan keyLine;      // when keyFound
    size_t valueBegin = 0; // when keyFound: offset of the value in the text, right after '='
    // When the section is found but not the key: its last non-blank line (the header itself if
    // the section is empty), after which a new key belongs.
    LineSpan lastLineOfSection;
};

// `section` and `key` are compared trimmed and without regard to ASCII case.
KeyLookup FindKey(std::string_view text, std::string_view section, std::string_view key);

// The cleaned value of the key, or nothing when the section or the key is absent.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);
