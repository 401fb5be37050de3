#include "ScreenScale.h"

#include "AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kBaseDpi = 96;
// As Qt writes it: the resource name, a colon and a tab (xrdb's own form).
constexpr std::string_view kXftDpi = "Xft.dpi:\t";
// RoundPreferFloor rounds up from this fraction on.
constexpr double kPreferFloorFraction = 0.75;

} // namespace

std::optional<int> XftDpi(std::string_view resources) {
    std::optional<int> dpi;
    while (!resources.empty()) {
        const size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        if (line.substr(0, kXftDpi.size()) != kXftDpi)
            continue;
        const std::string_view text = line.substr(kXftDpi.size());
        int value = 0;
        const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && rest == text.data() + text.size() && value > 0)
            dpi = value; // the last one counts, as a later line overrides an earlier one
    }
    return dpi;
}

namespace {

double Rounded(double factor, std::string_view policy) {
    if (EqualsIgnoringAsciiCase(policy, "Round"))
        return std::round(factor);
    if (EqualsIgnoringAsciiCase(policy, "Ceil"))
        return std::ceil(factor);
    if (EqualsIgnoringAsciiCase(policy, "Floor"))
        return std::floor(factor);
    if (EqualsIgnoringAsciiCase(policy, "RoundPreferFloor"))
        return factor - std::floor(factor) >= kPreferFloorFraction ? std::ceil(factor)
                                                                   : std::floor(factor);
    return factor;
}

} // namespace

double ScreenScaleFactor(int dpi, std::string_view roundingPolicy) {
    // A screen never counts as less dense than 96 dpi.
    return std::max(1.0, Rounded(static_cast<double>(dpi) / kBaseDpi, roundingPolicy));
}
