#pragma once
// The command line as the user typed it, kept before Qt removes the options it knows.

#include <string>
#include <vector>

void SetCommandLine(int argc, const char* const* argv);
void SetCommandLine(std::vector<std::string> args); // args[0] is the program
// Argument i (0 is the program); empty when there is no such argument.
std::string ParamStr(int i);
