#pragma once
// How a cue's file name is handed to the file chooser.

#include <string>
#include <string_view>

// The buffer's text cut to what the chooser's file-name box holds.
std::string DialogFileName(std::string_view buffer);

// Everything up to and including the last ":", "\" or "/"; empty when there is none.
// A path here separates its directories with "/", a Windows one with ":" and "\".
std::string InitialDirectoryOf(std::string_view fileName);
