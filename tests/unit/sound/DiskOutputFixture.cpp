/*
 * Runs the real sound output against a file instead of a sound card and compares what arrived
 * there. SetUp points SDL's disk driver at a file in the test's directory, and DeviceFrames later
 * turns its bytes into stereo frames. The free functions then find where sound starts and compare
 * it with an expected signal.
 */
#include "DiskOutputFixture.h"

#include <cstdlib>
#include <cstring>

void DiskOutputTest::SetUp() {
    // The base comes first because DeviceFile() builds its path from the test's directory.
    TempDirTest::SetUp();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", DeviceFile().c_str(), 1);
    // The driver's own pace, one period per period's time, so background sounds take time.
    unsetenv("SDL_DISKAUDIODELAY");
}

void DiskOutputTest::TearDown() {
    // The device is shut down before the directory goes, since the driver may still be writing
    // into it.
    output_.Shutdown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    TempDirTest::TearDown();
}

std::string DiskOutputTest::PutWave(const std::string& name, const std::vector<uint8_t>& wave) {
    WriteFile(Path(name), wave);
    return Path(name);
}

std::vector<Frame> DiskOutputTest::DeviceFrames() const {
    const std::vector<uint8_t> bytes = ReadFile(DeviceFile());
    // The division drops an incomplete frame at the end, which can occur while the driver is still
    // writing.
    std::vector<Frame> frames(bytes.size() / sizeof(Frame));
    if (frames.empty())
        return frames; // nothing written yet: no buffer to copy from, nor to
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(Frame));
    return frames;
}

void DiskOutputTest::ExpectDeviceFormat() {
    const std::optional<SDL_AudioSpec> spec = output_.DeviceSpec();
    ASSERT_TRUE(spec.has_value()) << "no device open";
    EXPECT_EQ(spec->freq, kDeviceRate);
    EXPECT_EQ(spec->channels, kDeviceChannels);
    EXPECT_EQ(spec->format, AUDIO_S16SYS);
}

// One non-zero channel is enough to count as sound. A start beyond the end skips the loop and also
// returns the size.
size_t FirstSoundFrame(const std::vector<Frame>& frames, size_t from) {
    for (size_t i = from; i < frames.size(); ++i) {
        if (frames[i].left != 0 || frames[i].right != 0)
            return i;
    }
    return frames.size();
}

std::vector<Frame> OnBothChannels(const std::vector<int16_t>& mono) {
    std::vector<Frame> frames;
    frames.reserve(mono.size());
    for (const int16_t sample : mono)
        frames.push_back({sample, sample});
    return frames;
}

bool MatchesAt(const std::vector<Frame>& frames, size_t start, const std::vector<Frame>& expected,
               int tolerance) {
    // The start is checked first because the sizes are unsigned: with 10 frames and a start of 12,
    // 10 - 12 would wrap to a huge number and pass the length test.
    if (start > frames.size() || frames.size() - start < expected.size()) {
        ADD_FAILURE() << "only " << (frames.size() - std::min(start, frames.size())) << " of "
                      << expected.size() << " frames came out";
        return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const Frame& got = frames[start + i];
        // The samples are promoted to int before the subtraction, so even -32768 - 32767 = -65535
        // does not overflow.
        if (std::abs(got.left - expected[i].left) > tolerance ||
            std::abs(got.right - expected[i].right) > tolerance) {
            ADD_FAILURE() << "frame " << i << ": got " << got.left << "/" << got.right
                          << ", expected " << expected[i].left << "/" << expected[i].right;
            return false;
        }
    }
    return true;
}

bool AllSilentFrom(const std::vector<Frame>& frames, size_t from) {
    // FirstSoundFrame returns the size when it finds no sound, so an empty range counts as silent.
    return FirstSoundFrame(frames, from) == frames.size();
}
