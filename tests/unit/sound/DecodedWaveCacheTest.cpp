// A cue file is decoded once and the same samples are given for it as long as the file stays
// the same; a file that changes, goes or comes is read afresh, and the files kept are few.

#include "DecodedWaveCache.h"
#include "SoundTestFiles.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Asks a cache for decoded waves while the files beneath it change, and compares the shared
// pointers it hands out. An equal pointer means the kept samples were reused, a different one that
// the file was decoded again, and null that it cannot be played. The tests hold on to earlier
// results, because a freed wave's address could be reused and make a new decode look like the old
// one.
constexpr uint32_t kRate = 22050;
constexpr size_t kFrames = 2205;

std::vector<uint8_t> Cue(int seed, size_t frames = kFrames) {
    return WaveS16(kRate, 1, MarkerSignal(frames, seed));
}

struct ChangeCase {
    const char* what;
    std::function<void(const std::string& path)> change; // after the first play
    bool plays;                                          // afterwards
    bool same;                                           // the samples first decoded
};

const ChangeCase kChangeCases[] = {
    {"left alone", [](const std::string&) {}, true, true},
    {"rewritten with another sound",
     [](const std::string& p) { WriteFile(p, Cue(2, 2 * kFrames)); }, true, false},
    {"removed", [](const std::string& p) { std::remove(p.c_str()); }, false, false},
    {"replaced by something that is no wave",
     [](const std::string& p) {
         // Four bytes, too short for a wave header.
         WriteFile(p, {'n', 'o', 'n', 'e'});
     },
     false, false},
};

class DecodedWaveCacheTest : public TempDirTest {
protected:
    DecodedWaveCache cache_;
};

TEST_F(DecodedWaveCacheTest, TheSameFileGivesTheSameSamplesAndAChangedOneIsReadAfresh) {
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.what);
        // The cases share one cache, so a path of its own keeps a case from meeting an entry left
        // by the one before.
        const std::string path = Path(std::string(c.what) + ".wav");
        WriteFile(path, Cue(1));
        const std::shared_ptr<const DecodedWave> first = cache_.Decoded(path);
        ASSERT_NE(first, nullptr);
        c.change(path);
        const std::shared_ptr<const DecodedWave> again = cache_.Decoded(path);
        EXPECT_EQ(again != nullptr, c.plays);
        EXPECT_EQ(again == first, c.same);
    }
}

TEST_F(DecodedWaveCacheTest, AFileRefusedOncePlaysWhenItBecomesAWave) {
    const std::string path = Path("late.wav");
    WriteFile(path, {'n', 'o', 'n', 'e'});
    EXPECT_EQ(cache_.Decoded(path), nullptr);
    // The repeated refusal comes from an unchanged file; neither may stand in the way once a real
    // wave is written to the same path.
    EXPECT_EQ(cache_.Decoded(path), nullptr);
    WriteFile(path, Cue(3));
    EXPECT_NE(cache_.Decoded(path), nullptr);
}

TEST_F(DecodedWaveCacheTest, BeyondTheFilesKeptTheOnePlayedLongestAgoGoes) {
    std::vector<std::shared_ptr<const DecodedWave>> first;
    for (size_t i = 0; i < kMaxCachedFiles; ++i) {
        WriteFile(Path(std::to_string(i) + ".wav"), Cue(static_cast<int>(i) + 1));
        first.push_back(cache_.Decoded(Path(std::to_string(i) + ".wav")));
    }
    // Playing 0 again leaves 1 as the oldest, so "more.wav" must push out 1.
    EXPECT_EQ(cache_.Decoded(Path("0.wav")), first[0]) << "played last now";
    WriteFile(Path("more.wav"), Cue(99));
    EXPECT_NE(cache_.Decoded(Path("more.wav")), nullptr);
    // Checked before 1 is asked for, since decoding 1 again takes a place in the full cache and
    // pushes out another file.
    EXPECT_EQ(cache_.Decoded(Path("0.wav")), first[0]);
    EXPECT_NE(cache_.Decoded(Path("1.wav")), first[1]) << "decoded afresh";
}

} // namespace
