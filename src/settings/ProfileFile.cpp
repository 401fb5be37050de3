/*
 * Reads and writes single entries of a profile file, going through the whole file on each call.
 * Both getters share ReadValue, which loads, decodes and looks up, and they fall back to the
 * default when it returns nothing. A write checks its arguments, resolves links, loads the old
 * bytes, works out one text edit, and replaces the file with the result. No state is kept between
 * calls, so two writes to one file at the same time can each start from the same old contents.
 */
#include "ProfileFile.h"

#include "AtomicWrite.h"
#include "Blanks.h"
#include "IniEdit.h"
#include "IniLookup.h"
#include "LinkTarget.h"
#include "ProfileEncoding.h"
#include "ProfileInt.h"
#include "ProfileLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Private settings: a new file is readable by its owner only.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kPermissionBits = 07777;

std::optional<std::string> ReadValue(const char* section, const char* key,
                                     const std::string& file) {
    // Checked before anything else, because a string_view must not be built from a null pointer.
    if (section == nullptr || key == nullptr)
        return std::nullopt;
    std::string contents;
    if (ReadProfileBytes(file, contents) != ReadStatus::Ok)
        return std::nullopt;
    const ProfileText profile = DecodeProfile(contents);
    const std::optional<std::string_view> value =
        FindValue(profile.text, InProfileEncoding(profile.encoding, section),
                  InProfileEncoding(profile.encoding, key));
    if (!value)
        return std::nullopt;
    // Copied because the view owns no characters and profile.text is gone once this returns.
    return std::string(*value);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool IsWritableSection(std::string_view section) {
    return !HasLineBreak(section) && section.find(']') == section.npos;
}

// The first character is tested after trimming, so " ;x" is refused as well: names match trimmed,
// and its line would read as a comment.
bool IsWritableKey(std::string_view key) {
    const std::string_view trimmed = TrimBlanks(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == key.npos &&
           trimmed.front() != '[' && trimmed.front() != ';';
}

} // namespace

uint16_t GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                              const std::string& file) {
    const std::optional<std::string> value = ReadValue(section, key, file);
    if (!value)
        return static_cast<uint16_t>(defaultValue);
    // A key that is present but has no digits gives 0, not the default, which serves only when
    // there is no value. A default of -1 comes out as 65535.
    return ParseProfileInt(*value);
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int bufferSize, const std::string& file) {
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    const std::optional<std::string> value = ReadValue(section, key, file);
    const std::string_view text =
        value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : "");
    // One byte is held back for the terminator: "yes!" with bufferSize 4 copies 3 characters, and
    // bufferSize 1 leaves an empty string. The earlier check for sizes of 0 and below keeps the
    // subtraction from wrapping.
    const size_t copied = std::min(text.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& file) {
    if (file.empty()) {
        errno = ENOENT;
        return false;
    }
    // The null tests must stay in front, since the helpers after them turn the pointers into
    // string_views.
    if (section == nullptr || key == nullptr || value == nullptr || !IsWritableSection(section) ||
        !IsWritableKey(key) || HasLineBreak(value)) {
        errno = EINVAL;
        return false;
    }

    // Through any links to the file itself, so that the links stay as they are.
    const std::optional<std::string> target = FinalLinkTarget(file);
    if (!target)
        return false;

    std::string contents;
    mode_t mode = kNewFileMode;
    struct stat info {};
    // ENOENT alone means a file to create; after another error the write stops with the errno that
    // lstat set.
    const bool exists = lstat(target->c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists) {
        // Nothing we could not read back in full, nor a file we may not write.
        if (ReadProfileBytes(*target, contents) != ReadStatus::Ok) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // Replacing a file does not ask for write permission on the old one, so it is asked for
        // here, with the effective user and group IDs.
        if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        // Drops the file type and keeps the rest: 0100644 becomes 0644.
        mode = info.st_mode & kPermissionBits;
    } else if (!CreateParentDirectories(*target)) {
        return false;
    }

    // Only the lines written change, in the file's own encoding.
    const ProfileText profile = DecodeProfile(contents);
    const ProfileEncoding encoding = profile.encoding;
    const TextEdit edit = ValueEdit(profile.text, InProfileEncoding(encoding, section),
                                    InProfileEncoding(encoding, key),
                                    InProfileEncoding(encoding, value), DefaultLineEnd(encoding));
    const std::string updated =
        EditedBytes(contents, profile, edit.begin, edit.end, edit.replacement);
    // An entry that already reads this way costs no replacement. A file that does not exist yet is
    // still created.
    if (exists && updated == contents)
        return true;
    return ReplaceFileContents(*target, updated, mode);
}
