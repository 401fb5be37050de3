/*
 * Reads the leading decimal number in one pass, keeping only the remainder modulo 65536 at each
 * step.
 */
#include "ProfileInt.h"

#include "Blanks.h"

namespace {
constexpr uint32_t kRadix = 10;
constexpr uint32_t kWordModulus = 0x10000;
} // namespace

uint16_t ParseProfileInt(std::string_view value) {
    value = TrimLeadingBlanks(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    uint32_t accumulated = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            break;
        // The remainder stays below 65536, so ten times it plus 9 fits in 32 bits; "65537" gives
        // 1.
        accumulated = (accumulated * kRadix + static_cast<uint32_t>(c - '0')) % kWordModulus;
    }
    // "-1" gives 65535; the second modulo turns the 65536 of "-0" back into 0.
    if (negative)
        accumulated = (kWordModulus - accumulated) % kWordModulus;
    return static_cast<uint16_t>(accumulated);
}
