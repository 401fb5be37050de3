// Files that cannot be played are refused quietly, before anything is read when they are no
// regular file or too big, and without ever opening the audio device.

#include "DecodedWave.h"
#include "SdlSoundOutput.h"
#include "SoundFileRead.h"
#include "SoundTestFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kRate = 22050;
constexpr size_t kShortSound = 2205;
constexpr size_t kOverLimit = 17 * 1024 * 1024;
constexpr size_t kTruncatedHeaderBytes = 30;

std::vector<uint8_t> ShortWave() {
    return WaveS16(kRate, 1, MarkerSignal(kShortSound, 1));
}

constexpr size_t kRiffSizeOffset = 4;
constexpr size_t kDataSizeOffset = 40;
constexpr size_t kHeaderBytes = 44;

void PutLe32(std::vector<uint8_t>& bytes, size_t offset, size_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// A valid wave of `size` bytes in all: a header that says so, then a hole of silence.
void WriteWaveOfSize(const std::string& path, size_t size) {
    std::vector<uint8_t> header = WaveS16(kRate, 1, {});
    ASSERT_EQ(header.size(), kHeaderBytes);
    PutLe32(header, kRiffSizeOffset, size - 8);
    PutLe32(header, kDataSizeOffset, size - kHeaderBytes);
    WriteFile(path, header);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
}

std::vector<uint8_t> Garbage(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = 2024;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 23);
    }
    return bytes;
}

class SoundFileRefusalTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Should a refused file open the device after all, it opens one that plays nowhere.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Path("device.raw").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        TempDirTest::TearDown();
    }

    // Not played, whichever way asked, and the audio device never opened for it.
    void ExpectNotPlayed(const std::string& path) {
        SdlSoundOutput output;
        for (const unsigned flags : {SND_SYNC, SND_ASYNC}) {
            SCOPED_TRACE(flags == SND_SYNC ? "SND_SYNC" : "SND_ASYNC");
            EXPECT_FALSE(output.Play(path.c_str(), flags));
            EXPECT_FALSE(output.IsPlaying());
            EXPECT_FALSE(output.DeviceSpec().has_value()) << "audio was started for nothing";
        }
    }
    // Refused before a byte of it is read, and not played.
    void ExpectRefused(const std::string& path) {
        std::string bytes = "not empty";
        EXPECT_FALSE(ReadSoundFileBytes(path, bytes));
        EXPECT_TRUE(bytes.empty());
        ExpectNotPlayed(path);
    }
};

TEST_F(SoundFileRefusalTest, NoRegularFile) {
    ASSERT_EQ(mkdir(Path("dir.wav").c_str(), 0700), 0);
    ExpectRefused(Path("dir.wav"));
    // Opened for reading without a writer, a FIFO would block for ever.
    ASSERT_EQ(mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    ExpectRefused(Path("fifo.wav"));
    // Read, it would never end.
    ASSERT_EQ(symlink("/dev/zero", Path("zero.wav").c_str()), 0);
    ExpectRefused(Path("zero.wav"));
}

TEST_F(SoundFileRefusalTest, MissingOrDanglingOrEmptyName) {
    ExpectRefused(Path("missing.wav"));
    ExpectRefused(Path("missing-dir/cue.wav"));
    ASSERT_EQ(symlink(Path("gone.wav").c_str(), Path("dangling.wav").c_str()), 0);
    ExpectRefused(Path("dangling.wav"));
    ExpectRefused("");
    SdlSoundOutput output;
    EXPECT_FALSE(output.Play(nullptr, SND_ASYNC));
}

TEST_F(SoundFileRefusalTest, TooBigEvenThoughAValidWave) {
    WriteWaveOfSize(Path("big.wav"), kOverLimit);
    ExpectRefused(Path("big.wav"));
}

TEST_F(SoundFileRefusalTest, LimitItselfIsRead) {
    WriteWaveOfSize(Path("limit.wav"), kMaxSoundFileBytes);
    std::string bytes;
    ASSERT_TRUE(ReadSoundFileBytes(Path("limit.wav"), bytes));
    EXPECT_EQ(bytes.size(), kMaxSoundFileBytes);
    WriteWaveOfSize(Path("over.wav"), kMaxSoundFileBytes + 1);
    EXPECT_FALSE(ReadSoundFileBytes(Path("over.wav"), bytes));
}

TEST_F(SoundFileRefusalTest, NotAWave) {
    WriteFile(Path("garbage.wav"), Garbage(64 * 1024));
    ExpectNotPlayed(Path("garbage.wav"));
    WriteFile(Path("empty.wav"), {});
    ExpectNotPlayed(Path("empty.wav"));
    std::vector<uint8_t> truncated = ShortWave();
    truncated.resize(kTruncatedHeaderBytes);
    WriteFile(Path("truncated.wav"), truncated);
    ExpectNotPlayed(Path("truncated.wav"));
    // A right header around the wrong kind of data: format tag 0x1234 is no format SDL knows.
    std::vector<uint8_t> unknown = ShortWave();
    unknown[20] = 0x34;
    unknown[21] = 0x12;
    WriteFile(Path("unknown.wav"), unknown);
    ExpectNotPlayed(Path("unknown.wav"));
}

constexpr size_t kRateOffset = 24;
constexpr size_t kChannelsOffset = 22;

// A good short wave whose header then claims `rate` frames a second.
std::vector<uint8_t> WaveClaimingRate(uint32_t rate) {
    std::vector<uint8_t> wave = ShortWave();
    PutLe32(wave, kRateOffset, rate);
    PutLe32(wave, kRateOffset + 4, rate * 2); // bytes a second, for 16-bit mono
    return wave;
}

// Far outside what audio uses: hours of output per second of file, or (from about 4 MHz) a
// buffer size SDL's converter gets wrong.
TEST_F(SoundFileRefusalTest, RatesOutsideRealAudio) {
    for (const uint32_t rate : {1u, 8u, 999u, 384001u, 4194304u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(rate);
        WriteFile(Path("rate.wav"), WaveClaimingRate(rate));
        ExpectNotPlayed(Path("rate.wav"));
    }
    for (const uint32_t rate : {uint32_t{kMinSoundRate}, uint32_t{kMaxSoundRate}}) {
        SCOPED_TRACE(rate);
        const std::vector<uint8_t> wave = WaveClaimingRate(rate);
        EXPECT_TRUE(DecodedWave::FromBytes({wave.begin(), wave.end()}).has_value());
    }
}

TEST_F(SoundFileRefusalTest, ChannelCountsTheConverterCannotTake) {
    for (const uint16_t channels : {uint16_t{9}, uint16_t{255}, uint16_t{65535}}) {
        SCOPED_TRACE(channels);
        std::vector<uint8_t> wave = ShortWave();
        wave[kChannelsOffset] = static_cast<uint8_t>(channels & 0xFF);
        wave[kChannelsOffset + 1] = static_cast<uint8_t>(channels >> 8);
        WriteFile(Path("channels.wav"), wave);
        ExpectNotPlayed(Path("channels.wav"));
    }
}

TEST_F(SoundFileRefusalTest, UnreadableFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may read anything";
    WriteFile(Path("locked.wav"), ShortWave());
    ASSERT_EQ(chmod(Path("locked.wav").c_str(), 0), 0);
    ExpectRefused(Path("locked.wav"));
}

TEST_F(SoundFileRefusalTest, FlagsOtherThanSyncAndAsyncChangeNothing) {
    WriteFile(Path("cue.wav"), ShortWave());
    SdlSoundOutput output;
    for (const unsigned flags : {2u, 3u, 0x10u, 0x8000u, ~0u}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(output.Play(Path("cue.wav").c_str(), flags));
        EXPECT_FALSE(output.DeviceSpec().has_value());
    }
}

} // namespace
