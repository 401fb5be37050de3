#pragma once
// Lower-casing and case-insensitive comparison as the program does them everywhere: only the
// ASCII letters A to Z fold, whatever the locale, so that text matches alike on every system.

#include <string>
#include <string_view>

char AsciiLower(char c);
std::string AsciiLowerCase(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
