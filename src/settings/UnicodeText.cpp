/*
 * Converts by way of single code points: DecodeUtf8At reads one from UTF-8, AppendUtf8 writes one,
 * and UnitAt and AppendUnit do the same for one UTF-16 unit in either byte order. The public
 * functions are loops over these. UTF-16 travels as plain bytes in a string, so positions and
 * sizes count bytes, not units. A failed decode still advances by at least one byte, which keeps
 * the loops finite. A byte order mark is neither added nor removed.
 */
#include "UnicodeText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxAscii = 0x7F;
constexpr char32_t kMaxTwoByte = 0x7FF;
constexpr char32_t kMaxBmp = 0xFFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr int kSurrogateBits = 10;
constexpr char32_t kSurrogatePayload = 0x3FF;
constexpr int kContinuationBits = 6;
constexpr unsigned char kContinuationPayload = 0x3F;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;
constexpr unsigned char kTwoByteTag = 0xC0;
constexpr unsigned char kThreeByteTag = 0xE0;
constexpr unsigned char kFourByteTag = 0xF0;
constexpr int kByteBits = 8;
constexpr uint16_t kLowByte = 0xFF;

// The defaults describe a failed step over one byte, so returning {} replaces just that byte.
struct Decoded {
    char32_t codePoint = kReplacement;
    size_t length = 1; // bytes taken, at least 1
    bool valid = false;
};

// The allowed range of the second byte for a lead byte (Unicode's table of well-formed UTF-8),
// and how many continuation bytes follow it; 0 for a byte that cannot start a sequence.
struct LeadRule {
    int continuations = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // The bits of the lead byte that belong to the code point.
    char32_t payloadMask = 0;
};

// ED has to be tested before the E1 to EF range that contains it. Continuation bytes, C0 and C1
// (which could only start overlong forms) and F5 upwards reach the final return and start nothing.
LeadRule RuleFor(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF, 0x1F};
    // A second byte below A0 would spell a value under 0x800, which two bytes can hold.
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF, 0x0F};
    if (lead == 0xED) // no surrogates
        return {2, 0x80, 0x9F, 0x0F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF, 0x0F};
    // A second byte below 90 would spell a value under 0x10000, which three bytes can hold.
    if (lead == 0xF0)
        return {3, 0x90, 0xBF, 0x07};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF, 0x07};
    if (lead == 0xF4) // nothing above U+10FFFF
        return {3, 0x80, 0x8F, 0x07};
    return {};
}

// One code point from text[pos]; a malformed sequence is replaced as far as it was well formed.
Decoded DecodeUtf8At(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead <= kMaxAscii)
        return {lead, 1, true};
    const LeadRule rule = RuleFor(lead);
    if (rule.continuations == 0)
        return {};
    char32_t codePoint = lead & rule.payloadMask;
    for (size_t i = 1; i <= static_cast<size_t>(rule.continuations); ++i) {
        if (pos + i >= text.size())
            return {kReplacement, i};
        const auto next = static_cast<unsigned char>(text[pos + i]);
        const unsigned char low = i == 1 ? rule.secondLow : kContinuationLow;
        const unsigned char high = i == 1 ? rule.secondHigh : kContinuationHigh;
        // The offending byte is not counted, so it is decoded again as a possible start: E2 82 41
        // gives one replacement for two bytes, then "A".
        if (next < low || next > high)
            return {kReplacement, i};
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << kContinuationBits) | (next & kContinuationPayload);
    }
    return {codePoint, static_cast<size_t>(rule.continuations + 1), true};
}

// Expects a code point up to 0x10FFFF that is no surrogate; neither is checked here, so callers
// replace surrogates first.
void AppendUtf8(std::string& out, char32_t codePoint) {
    auto continuation = [](char32_t bits) {
        return static_cast<char>(kContinuationTag | (bits & kContinuationPayload));
    };
    if (codePoint <= kMaxAscii) {
        out += static_cast<char>(codePoint);
    } else if (codePoint <= kMaxTwoByte) {
        out += static_cast<char>(kTwoByteTag | (codePoint >> kContinuationBits));
        out += continuation(codePoint);
    } else if (codePoint <= kMaxBmp) {
        out += static_cast<char>(kThreeByteTag | (codePoint >> (2 * kContinuationBits)));
        out += continuation(codePoint >> kContinuationBits);
        out += continuation(codePoint);
    } else {
        out += static_cast<char>(kFourByteTag | (codePoint >> (3 * kContinuationBits)));
        out += continuation(codePoint >> (2 * kContinuationBits));
        out += continuation(codePoint >> kContinuationBits);
        out += continuation(codePoint);
    }
}

// The caller makes sure that pos + 1 is still inside bytes. The bytes 3D D8 read as 0xD83D in
// little-endian order.
uint16_t UnitAt(std::string_view bytes, size_t pos, ByteOrder order) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return order == ByteOrder::LittleEndian ? static_cast<uint16_t>(first | second << kByteBits)
                                            : static_cast<uint16_t>(second | first << kByteBits);
}

void AppendUnit(std::string& out, uint16_t unit, ByteOrder order) {
    const auto low = static_cast<char>(unit & kLowByte);
    const auto high = static_cast<char>(unit >> kByteBits);
    if (order == ByteOrder::LittleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kSurrogateLast;
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Decoded decoded = DecodeUtf8At(text, pos);
        if (decoded.valid)
            out.append(text.substr(pos, decoded.length));
        else
            AppendUtf8(out, kReplacement);
        pos += decoded.length;
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    std::string out;
    // A unit of two bytes becomes at most three in UTF-8, and a surrogate pair of four bytes stays
    // at four. Only an odd last byte can go beyond this.
    out.reserve(bytes.size() + bytes.size() / 2);
    const size_t whole = bytes.size() - bytes.size() % 2;
    for (size_t pos = 0; pos < whole; pos += 2) {
        const char32_t unit = UnitAt(bytes, pos, order);
        // Both pos and whole are even, so pos + 2 < whole means that a complete unit follows.
        if (IsHighSurrogate(unit) && pos + 2 < whole) {
            const char32_t next = UnitAt(bytes, pos + 2, order);
            if (IsLowSurrogate(next)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, kFirstSupplementary +
                                    ((unit - kHighSurrogateFirst) << kSurrogateBits) +
                                    (next - kLowSurrogateFirst));
                // Skips the low surrogate; the loop's own step skips the high one.
                pos += 2;
                continue;
            }
        }
        AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
    }
    if (whole < bytes.size())
        AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf8ToUtf16(std::string_view text, ByteOrder order) {
    std::string out;
    // No UTF-8 byte yields more than two bytes of UTF-16: ASCII doubles, four-byte sequences stay
    // at four.
    out.reserve(2 * text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Decoded decoded = DecodeUtf8At(text, pos);
        pos += decoded.length;
        // valid need not be tested, since a failed decode carries U+FFFD and takes this branch.
        if (decoded.codePoint <= kMaxBmp) {
            AppendUnit(out, static_cast<uint16_t>(decoded.codePoint), order);
        } else {
            // 0x1F600 leaves the offset 0xF600, which splits into D83D and DE00.
            const char32_t offset = decoded.codePoint - kFirstSupplementary;
            AppendUnit(out, static_cast<uint16_t>(kHighSurrogateFirst + (offset >> kSurrogateBits)),
                       order);
            AppendUnit(out,
                       static_cast<uint16_t>(kLowSurrogateFirst + (offset & kSurrogatePayload)),
                       order);
        }
    }
    return out;
}
