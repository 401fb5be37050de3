/*
 * Lower-cases the first argument and compares it whole: "/S" gives Saver, "/saver" gives Other.
 */
#include "RunMode.h"

#include "AsciiCase.h"
#include "CommandLine.h"

TRunMode RunModeOf(std::string_view firstArgument) {
    const std::string lower = AsciiLowerCase(firstArgument);
    if (lower == "/s")
        return TRunMode::Saver;
    if (lower == "/c")
        return TRunMode::Configure;
    return TRunMode::Other;
}

TRunMode CurrentRunMode() {
    return RunModeOf(ParamStr(1));
}
