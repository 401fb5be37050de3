#include "XftDpi.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// The form Qt reads: the resource name, a colon and a tab (as xrdb stores it).
constexpr std::string_view kXftDpi = "Xft.dpi:\t";
constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";
constexpr double kHalf = 0.5;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kAsciiSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kAsciiSpace) - first + 1);
}

// One leading plus sign, which Qt allows and from_chars does not.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-')
        return text.substr(1);
    return text;
}

// A value Qt reads as a number, and the int it makes of it: `value` is empty for a number that
// is no positive int (the last line that names a number still counts).
struct Reading {
    bool number;
    std::optional<int> value;
};

Reading ReadDpi(std::string_view text) {
    text = WithoutPlus(Trimmed(text));
    const char* end = text.data() + text.size();
    // A whole number first, as QByteArray::toInt reads it.
    int whole = 0;
    const auto [wholeEnd, wholeError] = std::from_chars(text.data(), end, whole);
    if (wholeError == std::errc() && wholeEnd == end && !text.empty())
        return {true, whole > 0 ? std::optional<int>(whole) : std::nullopt};
    // Then a decimal number, rounded as qRound does; one beyond an int rounds to no density.
    double decimal = 0;
    const auto [decimalEnd, decimalError] =
        std::from_chars(text.data(), end, decimal, std::chars_format::general);
    if (decimalError != std::errc() || decimalEnd != end || text.empty())
        return {false, std::nullopt};
    if (!(decimal + kHalf >= 1) || decimal + kHalf >= static_cast<double>(INT_MAX))
        return {true, std::nullopt};
    return {true, static_cast<int>(decimal + kHalf)};
}

} // namespace

std::optional<int> XftDpi(std::string_view resources) {
    std::optional<int> dpi;
    while (!resources.empty()) {
        const size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        if (line.substr(0, kXftDpi.size()) != kXftDpi)
            continue;
        const Reading reading = ReadDpi(line.substr(kXftDpi.size()));
        if (reading.number)
            dpi = reading.value; // a later line overrides an earlier one
    }
    return dpi;
}

int SaneDpi(int dpi) {
    return std::min(dpi, kMaxScreenDpi);
}
