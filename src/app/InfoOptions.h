#pragma once
// The two options that only print and end the program: --help and --version. They count only
// as the first argument, spelled exactly so; every other argument keeps its meaning (run
// modes), and none of them needs a display.

#include <cstdio>
#include <string>
#include <string_view>

enum class TInfoOption { None, Help, Version };

TInfoOption InfoOptionOf(std::string_view firstArgument);

// The run modes, the settings file (`settingsFile`, empty when there is no home directory) and
// the ways to start the saver after idle time.
std::string UsageText(const std::string& settingsFile);
// "vantusav 1.00".
std::string VersionText();

// Writes the option's text to `out`. The exit status: 0, or 1 (with the reason on `err`) when
// the text could not be written.
int PrintInfo(TInfoOption option, std::FILE* out, std::FILE* err);
