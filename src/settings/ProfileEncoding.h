#pragma once
// The text encodings of a profile file, told by its byte-order mark as Windows tells them:
// UTF-8 (EF BB BF), UTF-16 little-endian (FF FE) and big-endian (FE FF); a file without a mark
// is taken byte for byte. The profile functions hand out text in the program's own character
// set, which is UTF-8 (the "ANSI code page" of a Windows set to UTF-8), so a marked file is
// read as UTF-8 text without its mark and written back in its own encoding, mark included.

#include <string>
#include <string_view>

enum class ProfileEncoding { Bytes, Utf8, Utf16LittleEndian, Utf16BigEndian };

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    // Bytes: the file as it is; otherwise UTF-8 with whatever could not be decoded replaced.
    std::string text;
};

ProfileText DecodeProfile(std::string_view fileBytes);

// The file's bytes for `text` in `encoding`, with its byte-order mark.
std::string EncodeProfile(ProfileEncoding encoding, std::string_view text);

// A name or value as it will stand in a file of `encoding` (and read back from it).
std::string InProfileEncoding(ProfileEncoding encoding, std::string_view text);

// The line end for new lines when the text has none yet: a marked file comes from Windows.
std::string_view DefaultLineEnd(ProfileEncoding encoding);
