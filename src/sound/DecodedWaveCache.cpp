/*
 * Looks a sound up by path and decodes the file only when no entry matches its present state.
 * Decoded compares a fresh stat with the stored one, drops an outdated entry, and hands a new
 * result to Keep, which makes room by use order. Waves are shared, so one dropped here lives on
 * while a caller still holds it.
 */
#include "DecodedWaveCache.h"

#include <algorithm>

namespace {

// The change time catches a rewrite of equal size whose modification time was set back.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A refused file counts as 0 bytes but still takes one of the kMaxCachedFiles places.
size_t SampleBytes(const std::shared_ptr<const DecodedWave>& wave) {
    return wave ? wave->SampleBytes() : 0;
}

std::shared_ptr<const DecodedWave> ReadAndDecode(const std::string& path) {
    std::string bytes;
    if (!ReadSoundFileBytes(path, bytes))
        return nullptr;
    std::optional<DecodedWave> wave = DecodedWave::FromBytes(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    bytes = {}; // the decoded samples are all that is needed now
    if (!wave)
        return nullptr;
    return std::make_shared<const DecodedWave>(std::move(*wave));
}

} // namespace

std::shared_ptr<const DecodedWave> DecodedWaveCache::Decoded(const std::string& path) {
    // Taken before the read: if the file changes in between, the entry carries the older identity,
    // and the next call reads it again.
    struct stat identity {};
    // stat() does not open: a FIFO or a device at the path is left to the read to refuse.
    const bool known = stat(path.c_str(), &identity) == 0 && S_ISREG(identity.st_mode);
    const auto cached = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const Entry& entry) { return entry.path == path; });
    if (cached != entries_.end()) {
        if (known && SameFile(cached->identity, identity)) {
            cached->lastUse = ++uses_;
            return cached->wave;
        }
        entries_.erase(cached); // changed since: read afresh
    }
    std::shared_ptr<const DecodedWave> wave = ReadAndDecode(path);
    if (known)
        Keep({path, identity, wave, ++uses_});
    return wave;
}

void DecodedWaveCache::Keep(Entry entry) {
    // Such a wave still reaches the caller but is not kept; without this test the loop below would
    // empty the cache for it in vain.
    if (SampleBytes(entry.wave) > kMaxCachedSampleBytes)
        return;
    const auto kept = [this] {
        size_t bytes = 0;
        for (const Entry& e : entries_)
            bytes += SampleBytes(e.wave);
        return bytes;
    };
    // Drops the entry with the smallest lastUse until both the count and the bytes leave room.
    // Each use takes a new number from uses_, so no two entries tie.
    while (!entries_.empty() && (entries_.size() >= kMaxCachedFiles ||
                                 kept() + SampleBytes(entry.wave) > kMaxCachedSampleBytes)) {
        entries_.erase(
            std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
    }
    entries_.push_back(std::move(entry));
}
