/*
 * Keeps one process-wide copy of the arguments, which each SetCommandLine() replaces whole.
 */
#include "CommandLine.h"

namespace {
std::vector<std::string> arguments;
}

void SetCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null entry becomes an empty string, so the arguments after it keep their index.
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    SetCommandLine(std::move(args));
}

void SetCommandLine(std::vector<std::string> args) {
    arguments = std::move(args);
}

std::string ParamStr(int i) {
    if (i < 0 || i >= static_cast<int>(arguments.size()))
        return {};
    return arguments[static_cast<size_t>(i)];
}
