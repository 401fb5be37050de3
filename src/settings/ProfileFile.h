#pragma once
// Private-profile (INI) access on a file path: "[section]" lines, then "key=value" lines.
// Section and key names match trimmed and without regard to ASCII case; values are trimmed and
// lose one pair of enclosing quotes; lines starting with ';' are comments. CRLF and LF files
// read alike. A file that starts with a byte-order mark (UTF-8, UTF-16 in either byte order) is
// read as UTF-8 text and keeps its encoding when written (see ProfileEncoding.h): a write
// encodes only the lines it writes, and the bytes of every other line stay as they were. Whatever
// is at the path, a call neither crashes nor blocks: anything but a regular file of at most
// kMaxProfileFileBytes reads as absent.

#include "SafeRead.h"

#include <cstdint>
#include <string>

// The key's value as a 16-bit integer (see ProfileInt.h); defaultValue, cut to 16 bits, when
// the file, section or key is absent.
uint16_t GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                              const std::string& file);

// Copies the key's value (or defaultValue when absent) into buffer: at most bufferSize - 1
// characters, always NUL-terminated when bufferSize > 0. Returns the characters copied.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int bufferSize, const std::string& file);

// Sets section/key to value, creating the key, the section, the file and its missing
// directories as needed, and keeps every other line byte for byte. The value is written as
// given, leading blanks too, so that writing it again leaves the file as it is. The file is
// replaced in one step (a symbolic link stays and its target is replaced), keeping its permission
// bits. Refused (false, nothing changed): a name or value with a line break, a key that is empty or
// holds '=' or starts with '[' or ';', a section holding ']', a null argument, and a path that
// holds something other than a regular file we may read and write. On failure errno says why
// (EINVAL for a refused name, value or file, ENOENT for an empty path).
[[nodiscard]] bool WritePrivateProfileString(const char* section, const char* key,
                                             const char* value, const std::string& file);
