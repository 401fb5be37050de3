#include "ProfileLines.h"

#include <algorithm>

namespace {

// A place where the text and the file's bytes are cut alike.
struct Cut {
    size_t text = 0;
    size_t bytes = 0;
};

// Where the line that starts at `pos` ends: after its line feed, or at the end of the file.
size_t LineEnd(ProfileEncoding encoding, std::string_view fileBytes, size_t pos) {
    const size_t unit = UnitLength(encoding);
    while (pos < fileBytes.size()) {
        const bool lineFeed = IsLineFeedAt(encoding, fileBytes, pos);
        pos = std::min(pos + unit, fileBytes.size());
        if (lineFeed)
            break;
    }
    return pos;
}

// The next line's text: the one starting at `cut`, which lies before the end of the file.
std::string LineText(ProfileEncoding encoding, std::string_view fileBytes, const Cut& cut,
                     size_t* lineEnd) {
    *lineEnd = LineEnd(encoding, fileBytes, cut.bytes);
    return DecodeText(encoding, fileBytes.substr(cut.bytes, *lineEnd - cut.bytes));
}

bool EndsOnWholeUnit(ProfileEncoding encoding, std::string_view fileBytes) {
    return (fileBytes.size() - MarkLength(encoding)) % UnitLength(encoding) == 0;
}

} // namespace

ProfileText DecodeProfile(std::string_view fileBytes) {
    ProfileText profile;
    profile.encoding = EncodingOf(fileBytes);
    if (profile.encoding == ProfileEncoding::Bytes) {
        profile.text = fileBytes;
        return profile;
    }
    // Line by line, as EditedBytes walks the file.
    for (Cut cut{0, MarkLength(profile.encoding)}; cut.bytes < fileBytes.size();) {
        size_t lineEnd = 0;
        profile.text += LineText(profile.encoding, fileBytes, cut, &lineEnd);
        cut.bytes = lineEnd;
    }
    return profile;
}

std::string EditedBytes(std::string_view fileBytes, const ProfileText& profile, size_t begin,
                        size_t end, std::string_view replacement) {
    const ProfileEncoding encoding = profile.encoding;
    const bool endIsCut = EndsOnWholeUnit(encoding, fileBytes);
    Cut from{0, MarkLength(encoding)};
    Cut to{profile.text.size(), fileBytes.size()};
    for (Cut cut = from;;) {
        const bool atEnd = cut.bytes >= fileBytes.size();
        if (!atEnd || endIsCut) {
            if (cut.text <= begin)
                from = cut;
            if (cut.text >= end) {
                to = cut;
                break;
            }
        }
        if (atEnd)
            break;
        size_t lineEnd = 0;
        cut.text += LineText(encoding, fileBytes, cut, &lineEnd).size();
        cut.bytes = lineEnd;
    }

    const std::string_view text = profile.text;
    std::string edited(text.substr(from.text, begin - from.text));
    edited.append(replacement);
    edited.append(text.substr(end, to.text - end));

    std::string result(fileBytes.substr(0, from.bytes));
    result.append(EncodeText(encoding, edited));
    result.append(fileBytes.substr(to.bytes));
    return result;
}
