#pragma once
// The saver's settings: where they sit in the profile file, their defaults, and how each one is
// read and written. The window's handlers call these in their own order.

#include <cstdint>
#include <string>

namespace settings {

inline constexpr char kFileName[] = "ZELBRANT.INI";
inline constexpr char kSection[] = "VANTU SKELBIN SCREEN SAVER";

// Read as "Speed" and written as "speed": the same entry, since names ignore case.
inline constexpr char kSpeedReadKey[] = "Speed";
inline constexpr char kSpeedWriteKey[] = "speed";
inline constexpr char kStartSoundKey[] = "Start Sound";
inline constexpr char kBounceSoundKey[] = "Bounce Sound";
inline constexpr char kEndSoundKey[] = "End Sound";
inline constexpr char kStartSoundFileKey[] = "Start Sound File";
inline constexpr char kBounceSoundFileKey[] = "Bounce Sound File";
inline constexpr char kEndSoundFileKey[] = "End Sound File";

inline constexpr int kDefaultSpeed = 6;
inline constexpr char kDefaultFlag[] = "no";
inline constexpr char kDefaultSoundFile[] = "vorbel.wav";

// A flag is read into 4 bytes, so only its first 3 characters count.
inline constexpr int kFlagBufferSize = 4;
// A sound file name holds at most 127 characters.
inline constexpr int kSoundFileBufferSize = 128;
using SoundFileBuffer = char[kSoundFileBufferSize];

// False only for "no" in any ASCII case; everything else, the empty text included, is true.
bool YesNoValue(const char* text);
// "yes" or "no".
const char* YesNoText(bool flag);

// The stored speed as the integer read delivers it (default 6). Evening it out and the range
// check into a signed 16-bit speed are the caller's.
uint16_t ReadSpeed(const std::string& file);
// A cue flag: the key's first 3 characters (default "no") through YesNoValue.
bool ReadYesNo(const std::string& file, const char* key);
// A cue's sound file name (default "vorbel.wav"), cut to 127 characters.
void ReadSoundFile(const std::string& file, const char* key, SoundFileBuffer& buffer);

// Every setting as the reads above find it, from one reading of the file.
struct StoredSettings {
    uint16_t speed = 0;
    bool startSound = false;
    bool bounceSound = false;
    bool endSound = false;
    SoundFileBuffer startSoundFile = {};
    SoundFileBuffer bounceSoundFile = {};
    SoundFileBuffer endSoundFile = {};
};
StoredSettings ReadStoredSettings(const std::string& file);

// The scroll bar position in plain decimal under "speed". Each write is whole or not at all;
// on failure errno says why.
[[nodiscard]] bool WriteSpeed(const std::string& file, int position);
[[nodiscard]] bool WriteYesNo(const std::string& file, bool flag, const char* key);
[[nodiscard]] bool WriteSoundFile(const std::string& file, const char* key, const char* name);

} // namespace settings
