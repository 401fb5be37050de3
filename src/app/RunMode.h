#pragma once
// The run mode, a pure function of the first command-line argument.

#include <string>
#include <string_view>

enum class TRunMode { Saver, Configure, Other };

// Maps only the ASCII letters A to Z to a to z.
std::string AsciiLowerCase(std::string_view text);

// "/s" is the saver and "/c" the configuration dialog, in either case; anything else,
// or no argument, is the plain dialog.
TRunMode RunModeOf(std::string_view firstArgument);
