// Without a usable audio device nothing plays, nothing waits, and nothing is printed, not even
// by the libraries behind SDL's drivers.

#include "SdlSoundOutput.h"
#include "SoundTestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr uint32_t kRate = 22050;
constexpr size_t kFrames = 2205;

// Sends what the process writes to its standard output and error into a file until Finish.
class CapturedOutput {
public:
    explicit CapturedOutput(const std::string& path) : path_(path) {
        std::fflush(stdout);
        std::fflush(stderr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(file, 0);
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(file, 1);
        dup2(file, 2);
        close(file);
    }
    std::string Finish() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        const std::vector<uint8_t> bytes = ReadFile(path_);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::string path_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

class NoDeviceTest : public TempDirTest {
protected:
    void TearDown() override {
        for (const char* name : {"SDL_AUDIODRIVER", "ALSA_CONFIG_PATH"})
            unsetenv(name);
        TempDirTest::TearDown();
    }

    // Plays a good file in every way with a fresh output; returns what was printed meanwhile.
    std::string PlayEverywayAndCapture() {
        WriteFile(Path("cue.wav"), WaveS16(kRate, 1, MarkerSignal(kFrames, 1)));
        CapturedOutput captured(Path("printed.txt"));
        {
            SdlSoundOutput output;
            EXPECT_FALSE(output.Play(Path("cue.wav").c_str(), SND_SYNC));
            EXPECT_FALSE(output.Play(Path("cue.wav").c_str(), SND_ASYNC));
            EXPECT_FALSE(output.IsPlaying());
            EXPECT_FALSE(output.DeviceSpec().has_value());
            output.Shutdown();
            // After a shutdown the device is tried afresh, just as quietly.
            EXPECT_FALSE(output.Play(Path("cue.wav").c_str(), SND_SYNC));
        }
        // Our own output still arrives: the silencing ended with the start-up.
        std::fputs("after\n", stderr);
        return captured.Finish();
    }
};

TEST_F(NoDeviceTest, UnknownDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(PlayEverywayAndCapture(), "after\n");
}

// ALSA's library prints its complaints to stderr; an unreadable configuration makes it complain
// on any machine, card or no card.
TEST_F(NoDeviceTest, AlsaThatCannotOpenAnything) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", Path("no-such-alsa.conf").c_str(), 1);
    EXPECT_EQ(PlayEverywayAndCapture(), "after\n");
}

} // namespace
