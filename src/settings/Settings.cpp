/*
 * Wraps the profile calls for one section, filling in the key, the default and the buffer size.
 * Values are converted to and from text here and nothing is cached, so each read asks the profile
 * functions again.
 */
#include "Settings.h"

#include "AsciiCase.h"
#include "ProfileFile.h"

#include <charconv>
#include <string_view>

namespace settings {

namespace {
constexpr char kYes[] = "yes";
constexpr char kNo[] = "no";
// Room for any int in decimal with its sign.
constexpr int kDecimalIntChars = 12;
} // namespace

bool YesNoValue(const char* text) {
    // A null text counts as empty, and so as true.
    return !EqualsIgnoringAsciiCase(text ? text : "", kNo);
}

const char* YesNoText(bool flag) {
    return flag ? kYes : kNo;
}

uint16_t ReadSpeed(const std::string& file) {
    return GetPrivateProfileInt(kSection, kSpeedReadKey, kDefaultSpeed, file);
}

bool ReadYesNo(const std::string& file, const char* key) {
    char text[kFlagBufferSize];
    GetPrivateProfileString(kSection, key, kDefaultFlag, text, kFlagBufferSize, file);
    return YesNoValue(text);
}

void ReadSoundFile(const std::string& file, const char* key, SoundFileBuffer& buffer) {
    GetPrivateProfileString(kSection, key, kDefaultSoundFile, buffer, kSoundFileBufferSize, file);
}

bool WriteSpeed(const std::string& file, int position) {
    char text[kDecimalIntChars];
    // to_chars writes no terminator, so one byte is held back for it. The longest 32-bit int,
    // "-2147483648", takes exactly the 11 bytes offered, so the conversion cannot run out of room.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, position);
    *end.ptr = '\0';
    return WritePrivateProfileString(kSection, kSpeedWriteKey, text, file);
}

bool WriteYesNo(const std::string& file, bool flag, const char* key) {
    return WritePrivateProfileString(kSection, key, YesNoText(flag), file);
}

bool WriteSoundFile(const std::string& file, const char* key, const char* name) {
    return WritePrivateProfileString(kSection, key, name, file);
}

} // namespace settings
