#pragma once
// The run mode, a function of the first command-line argument.

#include <string_view>

enum class TRunMode { Saver, Configure, Other };

// "/s" is the saver and "/c" the configuration dialog, in either ASCII case; anything else,
// or no argument, is the plain dialog.
TRunMode RunModeOf(std::string_view firstArgument);
// The mode of the command line kept at the start (CommandLine.h).
TRunMode CurrentRunMode();
