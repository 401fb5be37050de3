/*
 * Lowers the argument without regard to the locale and compares it whole: "/S" gives Saver, but
 * "/s1" and an empty argument give Other.
 */
#include "RunMode.h"

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

TRunMode RunModeOf(std::string_view firstArgument) {
    const std::string lower = AsciiLowerCase(firstArgument);
    if (lower == "/s")
        return TRunMode::Saver;
    if (lower == "/c")
        return TRunMode::Configure;
    return TRunMode::Other;
}
