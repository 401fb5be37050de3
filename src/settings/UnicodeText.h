#pragma once
// Converting text between UTF-8 and UTF-16. Whatever cannot be decoded (a malformed UTF-8
// sequence, an unpaired surrogate, a lone byte at the end of UTF-16) becomes one U+FFFD
// REPLACEMENT CHARACTER per maximal malformed part, as Windows converts text.

#include <string>
#include <string_view>

enum class ByteOrder { LittleEndian, BigEndian };

// The text with every malformed UTF-8 sequence replaced; valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// UTF-16 code units in `bytes`, in the given byte order, as UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order);

// UTF-8 text as UTF-16 code units in the given byte order (malformed parts replaced first).
std::string Utf8ToUtf16(std::string_view text, ByteOrder order);
