/*
 * Maps each setting to a key of one fixed section and reads or writes it through the profile
 * functions. The reads go through a ProfileSnapshot: the single reads build one per call, while
 * ReadStoredSettings shares one among them all. Both ways use the same helpers, so defaults and
 * cutting are alike. Writes go one key at a time and pass on the result of
 * WritePrivateProfileString.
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

// A null text is taken as empty and so counts as true.
bool YesNoValue(const char* text) {
    return !EqualsIgnoringAsciiCase(text ? text : "", kNo);
}

const char* YesNoText(bool flag) {
    return flag ? kYes : kNo;
}

namespace {

uint16_t SpeedIn(const ProfileSnapshot& profile) {
    return profile.GetInt(kSection, kSpeedReadKey, kDefaultSpeed);
}

bool YesNoIn(const ProfileSnapshot& profile, const char* key) {
    // The cut comes before the comparison: "nope" arrives as "nop" and is true, while "NO" is
    // false. A missing key gives the default "no", hence false.
    char text[kFlagBufferSize];
    profile.GetString(kSection, key, kDefaultFlag, text, kFlagBufferSize);
    return YesNoValue(text);
}

void SoundFileIn(const ProfileSnapshot& profile, const char* key, SoundFileBuffer& buffer) {
    profile.GetString(kSection, key, kDefaultSoundFile, buffer, kSoundFileBufferSize);
}

} // namespace

uint16_t ReadSpeed(const std::string& file) {
    return SpeedIn(ProfileSnapshot(file));
}

bool ReadYesNo(const std::string& file, const char* key) {
    return YesNoIn(ProfileSnapshot(file), key);
}

void ReadSoundFile(const std::string& file, const char* key, SoundFileBuffer& buffer) {
    SoundFileIn(ProfileSnapshot(file), key, buffer);
}

StoredSettings ReadStoredSettings(const std::string& file) {
    // One snapshot for all seven values, so a write between two of them cannot mix old and new
    // settings.
    const ProfileSnapshot profile(file);
    StoredSettings stored;
    stored.speed = SpeedIn(profile);
    stored.startSound = YesNoIn(profile, kStartSoundKey);
    stored.bounceSound = YesNoIn(profile, kBounceSoundKey);
    stored.endSound = YesNoIn(profile, kEndSoundKey);
    SoundFileIn(profile, kStartSoundFileKey, stored.startSoundFile);
    SoundFileIn(profile, kBounceSoundFileKey, stored.bounceSoundFile);
    SoundFileIn(profile, kEndSoundFileKey, stored.endSoundFile);
    return stored;
}

bool WriteSpeed(const std::string& file, int position) {
    char text[kDecimalIntChars];
    // to_chars adds no terminator, so one byte is held back for it. The longest int, -2147483648,
    // takes 11 characters and the NUL the twelfth, so the conversion always fits.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, position);
    *end.ptr = '\0';
    return WritePrivateProfileString(kSection, kSpeedWriteKey, text, file);
}

bool WriteYesNo(const std::string& file, bool flag, const char* key) {
    return WritePrivateProfileString(kSection, key, YesNoText(flag), file);
}

// A null name or one with a line break is not caught here; WritePrivateProfileString refuses it
// and returns false.
bool WriteSoundFile(const std::string& file, const char* key, const char* name) {
    return WritePrivateProfileString(kSection, key, name, file);
}

} // namespace settings
