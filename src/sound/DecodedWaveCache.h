#pragma once
// Cues already decoded, kept by file: a cue played again (the bounce cue, at every bounce) is
// neither read nor decoded again, which for a large compressed file took most of a core on the
// caller's thread. A file counts as the same while its device, inode, size and times are; what
// is kept stays within kMaxCachedSampleBytes, the sound played longest ago going first.
// Call from one thread.

#include "DecodedWave.h"
#include "SoundFileRead.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

// The largest cue file, decoded from 4-bit ADPCM to 16-bit samples, fits.
inline constexpr size_t kMaxCachedSampleBytes = 4 * kMaxSoundFileBytes;
// Files remembered, refused ones included.
inline constexpr size_t kMaxCachedFiles = 8;

class DecodedWaveCache {
public:
    // The sound of the file at `path`; null for one that cannot be read or decoded.
    std::shared_ptr<const DecodedWave> Decoded(const std::string& path);

private:
    struct Entry {
        std::string path;
        struct stat identity;
        std::shared_ptr<const DecodedWave> wave; // null: the file was refused
        uint64_t lastUse;
    };

    void Keep(Entry entry);

    std::vector<Entry> entries_;
    uint64_t uses_ = 0;
};
