#include "ProfileLines.h"

#include <algorithm>

namespace {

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

} // namespace

ProfileLines SplitProfile(std::string_view fileBytes) {
    ProfileLines lines;
    lines.encoding = EncodingOf(fileBytes);
    const size_t bodyStart = MarkLength(lines.encoding);
    for (size_t pos = bodyStart; pos < fileBytes.size();) {
        lines.cuts.push_back({lines.text.size(), pos});
        const size_t end = LineEnd(lines.encoding, fileBytes, pos);
        lines.text += DecodeText(lines.encoding, fileBytes.substr(pos, end - pos));
        pos = end;
    }
    if ((fileBytes.size() - bodyStart) % UnitLength(lines.encoding) == 0)
        lines.cuts.push_back({lines.text.size(), fileBytes.size()});
    return lines;
}

std::string EditedBytes(std::string_view fileBytes, const ProfileLines& lines, size_t begin,
                        size_t end, std::string_view replacement) {
    const std::vector<ProfileCut>& cuts = lines.cuts;
    const auto after =
        std::upper_bound(cuts.begin(), cuts.end(), begin,
                         [](size_t at, const ProfileCut& cut) { return at < cut.text; });
    const ProfileCut from =
        after == cuts.begin() ? ProfileCut{0, MarkLength(lines.encoding)} : *std::prev(after);
    const auto next =
        std::lower_bound(cuts.begin(), cuts.end(), end,
                         [](const ProfileCut& cut, size_t at) { return cut.text < at; });
    const ProfileCut to =
        next == cuts.end() ? ProfileCut{lines.text.size(), fileBytes.size()} : *next;

    const std::string_view text = lines.text;
    std::string edited(text.substr(from.text, begin - from.text));
    edited.append(replacement);
    edited.append(text.substr(end, to.text - end));

    std::string result(fileBytes.substr(0, from.bytes));
    result.append(EncodeText(lines.encoding, edited));
    result.append(fileBytes.substr(to.bytes));
    return result;
}
