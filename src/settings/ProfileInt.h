#pragma once
// The integer reading of a profile value, as a 16-bit atoi delivers it.

#include <cstdint>
#include <string_view>

// Optional blanks, an optional sign, then decimal digits up to the first other character.
// Digits accumulate modulo 65536, so no value overflows; a minus sign gives the 16-bit two's
// complement. A value without digits reads as 0.
uint16_t ParseProfileInt(std::string_view value);
