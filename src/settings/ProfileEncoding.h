#pragma once
// The text encodings of a profile file, told by its byte-order mark as Windows tells them:
// UTF-8 (EF BB BF), UTF-16 little-endian (FF FE) and big-endian (FE FF); a file without a mark
// is taken byte for byte. The profile functions hand out text in the program's own character
// set, which is UTF-8 (the "ANSI code page" of a Windows set to UTF-8), so a marked file is
// read as UTF-8 text without its mark and written in its own encoding (see ProfileLines.h).

#include <cstddef>
#include <string>
#include <string_view>

enum class ProfileEncoding { Bytes, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encoding the file's mark names; Bytes without one.
ProfileEncoding EncodingOf(std::string_view fileBytes);
size_t MarkLength(ProfileEncoding encoding);
// The bytes of one code unit: 2 in UTF-16, else 1.
size_t UnitLength(ProfileEncoding encoding);

// Whether the whole code unit at `pos` of the file's bytes is a line feed.
bool IsLineFeedAt(ProfileEncoding encoding, std::string_view fileBytes, size_t pos);

// Bytes of the file after its mark as UTF-8 text, whatever cannot be decoded replaced (Bytes:
// as they are); and UTF-8 text as such bytes.
std::string DecodeText(ProfileEncoding encoding, std::string_view bytes);
std::string EncodeText(ProfileEncoding encoding, std::string_view text);

// A name or value as it will stand in a file of `encoding` (and read back from it).
std::string InProfileEncoding(ProfileEncoding encoding, std::string_view text);

// The line end for new lines when the text has none yet: a marked file comes from Windows.
std::string_view DefaultLineEnd(ProfileEncoding encoding);
