/*
 * Picks a file's encoding from its leading bytes and converts between the file's bytes and UTF-8
 * text. EncodingOf comes first, since its answer is the argument the other functions branch on,
 * and MarkLength then tells how many bytes to skip before decoding. UnitLength and IsLineFeedAt
 * let a caller step through raw bytes and find line ends without decoding. Nothing is stored
 * between calls.
 */
#include "ProfileEncoding.h"

#include "UnicodeText.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr size_t kUtf16UnitLength = 2;

bool IsUtf16(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Utf16LittleEndian ||
           encoding == ProfileEncoding::Utf16BigEndian;
}

// Whatever is not big-endian counts as little-endian, so DecodeText and EncodeText call this only
// after Bytes and Utf8 have returned.
ByteOrder OrderOf(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Utf16BigEndian ? ByteOrder::BigEndian
                                                       : ByteOrder::LittleEndian;
}

} // namespace

ProfileEncoding EncodingOf(std::string_view fileBytes) {
    if (fileBytes.starts_with(kUtf8Mark))
        return ProfileEncoding::Utf8;
    if (fileBytes.starts_with(kUtf16LittleEndianMark))
        return ProfileEncoding::Utf16LittleEndian;
    if (fileBytes.starts_with(kUtf16BigEndianMark))
        return ProfileEncoding::Utf16BigEndian;
    return ProfileEncoding::Bytes;
}

size_t MarkLength(ProfileEncoding encoding) {
    switch (encoding) {
    case ProfileEncoding::Bytes:
        return 0;
    case ProfileEncoding::Utf8:
        return kUtf8Mark.size();
    case ProfileEncoding::Utf16LittleEndian:
        return kUtf16LittleEndianMark.size();
    case ProfileEncoding::Utf16BigEndian:
        return kUtf16BigEndianMark.size();
    }
    return 0;
}

size_t UnitLength(ProfileEncoding encoding) {
    return IsUtf16(encoding) ? kUtf16UnitLength : 1;
}

bool IsLineFeedAt(ProfileEncoding encoding, std::string_view fileBytes, size_t pos) {
    if (!IsUtf16(encoding))
        return pos < fileBytes.size() && fileBytes[pos] == '\n';
    // A lone last byte is no whole unit: in 5 bytes, pos 4 needs 6, so the answer is false and
    // nothing past the end is read.
    if (pos + kUtf16UnitLength > fileBytes.size())
        return false;
    const bool bigEndian = encoding == ProfileEncoding::Utf16BigEndian;
    const char low = fileBytes[bigEndian ? pos + 1 : pos];
    const char high = fileBytes[bigEndian ? pos : pos + 1];
    // Both bytes must match, or U+010A (0A 01 in little-endian) would end a line in the middle of
    // the text.
    return low == '\n' && high == '\0';
}

std::string DecodeText(ProfileEncoding encoding, std::string_view bytes) {
    if (encoding == ProfileEncoding::Bytes)
        return std::string(bytes);
    if (encoding == ProfileEncoding::Utf8)
        return ValidUtf8(bytes);
    return Utf16ToUtf8(bytes, OrderOf(encoding));
}

std::string EncodeText(ProfileEncoding encoding, std::string_view text) {
    if (encoding == ProfileEncoding::Bytes)
        return std::string(text);
    if (encoding == ProfileEncoding::Utf8)
        return ValidUtf8(text);
    return Utf8ToUtf16(text, OrderOf(encoding));
}

// Marked files have malformed parts replaced when decoded, so a name gets the same replacement
// here before it is compared with their text.
std::string InProfileEncoding(ProfileEncoding encoding, std::string_view text) {
    return encoding == ProfileEncoding::Bytes ? std::string(text) : ValidUtf8(text);
}

std::string_view DefaultLineEnd(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Bytes ? "\n" : "\r\n";
}
