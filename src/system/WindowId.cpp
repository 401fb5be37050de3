/*
 * Parses a window id strictly, giving a value only for a whole number from 1 to UINT32_MAX.
 */
#include "WindowId.h"

#include <cerrno>
#include <cstdlib>

std::optional<uint32_t> ParseWindowId(const char* text) {
    // strtoull would skip a leading space and wrap "-1" round to a huge value, so these are
    // refused first.
    if (!text || !*text || *text == '-' || *text == '+' || *text == ' ')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long id = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || id == 0 || id > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(id);
}
