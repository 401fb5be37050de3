/*
 * Turns the first two arguments into a request. It stays unasked when the first is not the option;
 * otherwise it holds either seconds within the limits or a problem text with seconds left at 0.
 */
#include "AfterIdleOption.h"

#include <charconv>
#include <string>

AfterIdleRequest AfterIdleRequestOf(std::string_view first, const char* second) {
    AfterIdleRequest request;
    if (first != kAfterIdleOption)
        return request;
    request.asked = true;
    const std::string range =
        std::to_string(kMinIdleSeconds) + " to " + std::to_string(kMaxIdleSeconds);
    if (second == nullptr || second[0] == '\0') {
        request.problem =
            std::string(kAfterIdleOption) + " needs the idle time in seconds (" + range + ")";
        return request;
    }
    const std::string_view text(second);
    uint32_t seconds = 0;
    // For an unsigned value from_chars takes no sign or leading space: "-5" is an error,
    // "99999999999" overflows, "60s" stops before the end, and "0" parses but is below the
    // minimum.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < kMinIdleSeconds ||
        seconds > kMaxIdleSeconds) {
        request.problem = std::string(kAfterIdleOption) + ": \"" + std::string(text) +
                          "\" is not a whole number of seconds from " + range;
        return request;
    }
    request.seconds = seconds;
    return request;
}
