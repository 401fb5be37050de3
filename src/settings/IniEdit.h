#pragma once
// Setting one key in profile text while every other byte stays as it was.

#include <string>
#include <string_view>

// The text with section/key set to value: an existing key keeps its spelling and gets the new
// value; a missing key goes after the last non-blank line of its section; a missing section
// goes at the end. New lines use the text's own line ends, or `lineEndWhenNone` in a text
// without any. The caller has checked that no name or value would break the line structure
// (see ProfileFile.h).
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value, std::string_view lineEndWhenNone = "\n");
