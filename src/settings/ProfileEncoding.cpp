/*
 * Converts between a profile file's bytes and the text that the lookup and editing code works on.
 * DecodeProfile picks the encoding from the leading mark and strips it; the caller keeps that
 * encoding and hands it to EncodeProfile, which puts the mark back.
 */
#include "ProfileEncoding.h"

#include "UnicodeText.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

} // namespace

ProfileText DecodeProfile(std::string_view fileBytes) {
    if (fileBytes.starts_with(kUtf8Mark))
        return {ProfileEncoding::Utf8, ValidUtf8(fileBytes.substr(kUtf8Mark.size()))};
    if (fileBytes.starts_with(kUtf16LittleEndianMark)) {
        return {
            ProfileEncoding::Utf16LittleEndian,
            Utf16ToUtf8(fileBytes.substr(kUtf16LittleEndianMark.size()), ByteOrder::LittleEndian)};
    }
    if (fileBytes.starts_with(kUtf16BigEndianMark)) {
        return {ProfileEncoding::Utf16BigEndian,
                Utf16ToUtf8(fileBytes.substr(kUtf16BigEndianMark.size()), ByteOrder::BigEndian)};
    }
    // No validation here, so an unmarked file comes back from EncodeProfile byte for byte.
    return {ProfileEncoding::Bytes, std::string(fileBytes)};
}

std::string EncodeProfile(ProfileEncoding encoding, std::string_view text) {
    switch (encoding) {
    case ProfileEncoding::Bytes:
        return std::string(text);
    case ProfileEncoding::Utf8:
        return std::string(kUtf8Mark) + ValidUtf8(text);
    case ProfileEncoding::Utf16LittleEndian:
        return std::string(kUtf16LittleEndianMark) + Utf8ToUtf16(text, ByteOrder::LittleEndian);
    case ProfileEncoding::Utf16BigEndian:
        return std::string(kUtf16BigEndianMark) + Utf8ToUtf16(text, ByteOrder::BigEndian);
    }
    // Reached only if encoding holds a value outside the enumerators.
    return std::string(text);
}

// Names must go through the same ValidUtf8 step as a marked file's text, or a name with malformed
// bytes would not match its own entry once written.
std::string InProfileEncoding(ProfileEncoding encoding, std::string_view text) {
    return encoding == ProfileEncoding::Bytes ? std::string(text) : ValidUtf8(text);
}

std::string_view DefaultLineEnd(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Bytes ? "\n" : "\r\n";
}
