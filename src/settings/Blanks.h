#pragma once
// Trimming profile names and values.

#include <string_view>

// Space or tab: the only characters trimmed around names and values.
bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimLeadingBlanks(std::string_view text);
