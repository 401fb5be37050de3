#pragma once
// Byte-string helpers for profile names and values. Only the ASCII letters fold, whatever the
// locale, so a name matches the same way on every system.

#include <string_view>

// Space or tab: the only characters trimmed around names and values.
bool IsBlank(char c);
char AsciiLower(char c);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimLeadingBlanks(std::string_view text);
