#pragma once
// Window ids as a saver host writes them into the environment.

#include <cstdint>
#include <optional>

// The window id in `text`, decimal or "0x" hexadecimal; none for anything else.
std::optional<uint32_t> ParseWindowId(const char* text);
