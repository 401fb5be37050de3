// A device that cannot be opened is given up for that sound only: the sounds that come soon after
// are refused without a try, and once the wait has passed the next one opens it, here SDL's
// file-writing driver whose directory has appeared meanwhile (a sound server started late).

#include "SdlSoundOutput.h"
#include "SoundTestFiles.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr uint32_t kRate = 44100;
constexpr size_t kFrames = 4410;
constexpr std::chrono::milliseconds kPastTheWait{200};

class DeviceRetryTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DeviceFile().c_str(), 1);
        WriteFile(Path("cue.wav"), WaveS16(kRate, 1, MarkerSignal(kFrames, 1)));
    }
    void TearDown() override {
        output_.Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        TempDirTest::TearDown();
    }
    std::string DeviceFile() const { return Path("later/device.raw"); }

    SdlSoundOutput output_;
};

TEST_F(DeviceRetryTest, AFailedOpenIsTriedAgainForASoundAfterTheWait) {
    const std::string cue = Path("cue.wav");
    EXPECT_FALSE(output_.Play(cue.c_str(), SND_SYNC)) << "the device's directory is missing";
    ASSERT_EQ(mkdir(Path("later").c_str(), 0700), 0);
    EXPECT_FALSE(output_.Play(cue.c_str(), SND_ASYNC)) << "tried again at once";
    EXPECT_FALSE(output_.DeviceSpec().has_value());

    std::this_thread::sleep_for(kFirstRetryWait + kPastTheWait);
    EXPECT_TRUE(output_.Play(cue.c_str(), SND_SYNC));
    EXPECT_FALSE(ReadFile(DeviceFile()).empty()) << "nothing reached the device";
}

} // namespace
