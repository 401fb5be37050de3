// Feeds arbitrary bytes to the profile reader as a settings file and checks what must always
// hold: buffers stay NUL-terminated within their size, and a write changes only its own key:
// every other line keeps its bytes, whatever the file's encoding, and writing the same value
// again changes nothing.

#include "ProfileFile.h"
#include "SafeRead.h"
#include "Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace settings;

// Longest name taken from the input itself.
constexpr size_t kMaxDerivedName = 24;
constexpr char kWrittenName[] = "fuzz.wav";
constexpr char kBlankLedName[] = " fuzz.wav";
// At most what a write may add beside the line it replaces: a blank line, a section, a key.
constexpr size_t kMaxAddedLines = 3;
constexpr int kBufferSizes[] = {1, 2, kFlagBufferSize, kSoundFileBufferSize};

const char* const kAllKeys[] = {kSpeedReadKey,   kStartSoundKey,     kBounceSoundKey,
                                kEndSoundKey,    kStartSoundFileKey, kBounceSoundFileKey,
                                kEndSoundFileKey};
const char* const kOddNames[] = {"",  " ",      "\t",          "[",
                                 "]", "=",      ";",           "\"",
                                 "'", "speed ", "START SOUND", "Vantu Skelbin Screen Saver"};

std::string directory;
std::string file;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void WriteInput(const uint8_t* data, size_t size) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "open the input file");
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        Check(written > 0, "write the input file");
        done += static_cast<size_t>(written);
    }
    close(fd);
}

// Reads into a buffer of exactly `size` bytes and checks the limits.
std::string CheckedRead(const char* section, const char* key, int size = kSoundFileBufferSize) {
    // On the heap, so that the address sanitizer sees any overrun.
    std::vector<char> buffer(static_cast<size_t>(size), 'X');
    const int copied = GetPrivateProfileString(section, key, "dflt", buffer.data(), size, file);
    Check(copied >= 0 && copied < size, "copied count within the buffer");
    Check(buffer[static_cast<size_t>(copied)] == '\0', "NUL after the copied text");
    Check(std::strlen(buffer.data()) == static_cast<size_t>(copied), "no NUL inside");
    return std::string(buffer.data(), static_cast<size_t>(copied));
}

// The input's first line, as far as a C string reaches, for a name the corpus itself suggests.
std::string DerivedName(const uint8_t* data, size_t size) {
    std::string name;
    for (size_t i = 0; i < size && name.size() < kMaxDerivedName; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n' || c == '\r')
            break;
        name += c;
    }
    return name;
}

std::string FileBytes() {
    std::string bytes;
    Check(ReadProfileBytes(file, bytes) == ReadStatus::Ok, "read the file back");
    return bytes;
}

void CheckOnlyTheFileRemains() {
    DIR* dir = opendir(directory.c_str());
    Check(dir != nullptr, "open the work directory");
    int entries = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++entries;
    }
    closedir(dir);
    Check(entries == 1, "no temporary file left behind");
}

// The byte-order mark the file starts with, if any.
std::string_view MarkOf(const std::string& bytes) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (bytes.starts_with(mark))
            return mark;
    }
    return {};
}

// The file's lines with their line ends, split at each line feed of its encoding as its
// byte-order mark tells it (UTF-16: whole code units only), without decoding anything.
std::vector<std::string> RawLines(const std::string& bytes) {
    const std::string_view mark = MarkOf(bytes);
    const bool utf16 = mark.size() == 2;
    const size_t unit = utf16 ? 2 : 1;
    const size_t start = mark.size();
    const size_t feedByte = mark == "\xFE\xFF" ? 1 : 0; // where 0x0A lies in a code unit
    std::vector<std::string> lines;
    size_t begin = start;
    for (size_t pos = start; pos + unit <= bytes.size(); pos += unit) {
        const bool feed =
            bytes[pos + feedByte] == '\n' && (unit == 1 || bytes[pos + (1 - feedByte)] == '\0');
        if (feed) {
            lines.push_back(bytes.substr(begin, pos + unit - begin));
            begin = pos + unit;
        }
    }
    if (begin < bytes.size())
        lines.push_back(bytes.substr(begin));
    return lines;
}

// A write replaced at most one line, and that one in place unless it was the last; what it
// added besides is a key, and at most a section and a blank line before it.
void CheckOnlyOneLineChanged(const std::string& before, const std::string& after) {
    Check(MarkOf(before) == MarkOf(after), "the mark changed");
    const std::vector<std::string> old = RawLines(before);
    const std::vector<std::string> now = RawLines(after);
    size_t same = 0;
    while (same < old.size() && same < now.size() && old[same] == now[same])
        ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < old.size() - same && sameAtEnd < now.size() - same &&
           old[old.size() - 1 - sameAtEnd] == now[now.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    const size_t removed = old.size() - same - sameAtEnd;
    const size_t added = now.size() - same - sameAtEnd;
    Check(removed <= 1, "more than one line changed");
    const bool lastLine = removed == 1 && same + 1 == old.size();
    Check(removed == 0 || lastLine || added == 1, "a line was not replaced in place");
    Check(added <= removed + kMaxAddedLines, "more lines added than a key needs");
}

// The write of `value` to `key`, and again: the second leaves every byte as the first did.
void CheckWriteTwice(const char* key, const char* value) {
    const std::string before = FileBytes();
    Check(WritePrivateProfileString(kSection, key, value, file), "write to a small regular file");
    const std::string once = FileBytes();
    CheckOnlyOneLineChanged(before, once);
    Check(WritePrivateProfileString(kSection, key, value, file), "write the same again");
    Check(FileBytes() == once, "writing the same value again changed the file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer ends without running exit handlers, so the caller removes this directory
    // (run-fuzz.sh points TMPDIR at a scratch directory). Memory is preferred when there is no
    // TMPDIR: every write ends in an fsync.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = base && base[0] == '/'          ? base
                          : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                          : "/tmp";
    pattern += "/fuzz_profile.XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "make the work directory");
    directory = pattern;
    file = directory + "/" + kFileName;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxProfileFileBytes)
        return -1;
    WriteInput(data, size);
    const std::string derived = DerivedName(data, size);

    std::vector<std::string> before;
    for (const char* key : kAllKeys)
        before.push_back(CheckedRead(kSection, key));
    // The reads the saver makes, with its own buffer sizes.
    ReadSpeed(file);
    for (const char* key : {kStartSoundKey, kBounceSoundKey, kEndSoundKey})
        ReadYesNo(file, key);
    // Odd names, each with one of the small buffer sizes in turn.
    size_t turn = 0;
    for (const char* name : kOddNames) {
        const int size = kBufferSizes[turn++ % std::size(kBufferSizes)];
        CheckedRead(kSection, name, size);
        CheckedRead(name, name, size);
    }
    GetPrivateProfileInt(derived.c_str(), derived.c_str(), kDefaultSpeed, file);
    const std::string derivedBefore = CheckedRead(derived.c_str(), derived.c_str());
    CheckedRead(kSection, derived.c_str());

    // A refused write leaves every byte as it was.
    const std::string original = FileBytes();
    Check(!WritePrivateProfileString(kSection, kEndSoundFileKey, "a\nb", file), "refuse a break");
    Check(FileBytes() == original, "refused write changed the file");

    // A write sets its own key and no other, and again changes nothing.
    CheckWriteTwice(kStartSoundFileKey, kWrittenName);
    CheckOnlyTheFileRemains();
    for (size_t i = 0; i < std::size(kAllKeys); ++i) {
        const std::string after = CheckedRead(kSection, kAllKeys[i]);
        if (std::strcmp(kAllKeys[i], kStartSoundFileKey) == 0)
            Check(after == kWrittenName, "written value reads back");
        else
            Check(after == before[i], "another key changed");
    }
    Check(CheckedRead(derived.c_str(), derived.c_str()) == derivedBefore,
          "a key elsewhere changed");

    // A value with a leading blank is written as given, once.
    CheckWriteTwice(kStartSoundFileKey, kBlankLedName);
    Check(CheckedRead(kSection, kStartSoundFileKey) == kWrittenName, "blank-led value reads back");
    return 0;
}
