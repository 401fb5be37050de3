// A sound server that takes the connection and never answers holds nobody: SDL's start-up and
// its device open wait for it on the output's own thread, while every call returns at once, a
// synchronous sound holds its caller no longer than the hold limit, and the output shuts down
// within its close limit, leaving the stuck thread to the process's end.

#include "SdlSoundOutput.h"
#include "SoundTestFiles.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kRate = 22050;
constexpr size_t kFrames = 22050;
constexpr int kBacklog = 16;
// What "at once" allows on a loaded machine; the server holds a call for half a minute or more.
constexpr std::chrono::milliseconds kPrompt{1000};
// Long enough for the device thread to be inside SDL's start-up, waiting for the server.
constexpr std::chrono::milliseconds kServerCalled{200};

// A listening Unix socket nobody accepts on: the kernel completes each connection and keeps
// whatever the client writes, and no answer ever comes.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(fd_, kBacklog), 0);
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // A client has connected (and is waiting still).
    bool Called() const {
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, 0) == 1;
    }

private:
    int fd_ = -1;
};

// How long `call` took.
Clock::duration Timed(const std::function<void()>& call) {
    const auto start = Clock::now();
    call();
    return Clock::now() - start;
}

class HungServerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        server_.emplace(Path("server"));
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", ("unix:" + Path("server")).c_str(), 1);
        WriteFile(Path("cue.wav"), WaveS16(kRate, 1, MarkerSignal(kFrames, 1)));
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
        TempDirTest::TearDown();
    }

    std::optional<SilentServer> server_;
};

TEST_F(HungServerTest, NoCallWaitsForTheServer) {
    const std::string cue = Path("cue.wav");
    SdlSoundOutput output;
    bool played = false;
    EXPECT_LT(Timed([&] { played = output.Play(cue.c_str(), SND_ASYNC); }), kPrompt);
    EXPECT_TRUE(played) << "handed over for the device";
    // The sound counts as playing only while its device may still come, and for a while.
    EXPECT_TRUE(output.IsPlaying());
    EXPECT_LT(Timed([&] { played = output.Play(cue.c_str(), SND_ASYNC); }), kPrompt);
    EXPECT_LT(Timed([&] { output.Stop(); }), kPrompt);
    EXPECT_FALSE(output.IsPlaying()) << "stopped";
    EXPECT_LT(Timed([&] { played = output.Play(cue.c_str(), SND_ASYNC); }), kPrompt);
    // The wait counts from the moment the device thread began to open it.
    std::this_thread::sleep_for(kSoundOpenWait + kPrompt);
    EXPECT_FALSE(output.IsPlaying()) << "a device that does not open plays nothing";
    EXPECT_FALSE(output.DeviceSpec().has_value());

    // Held for the hold limit at most, and then it did not play.
    EXPECT_LT(Timed([&] { played = output.Play(cue.c_str(), SND_SYNC); }),
              kSyncHoldLimit + kPrompt);
    EXPECT_FALSE(played);
    EXPECT_TRUE(server_->Called()) << "the library never tried the server: nothing was shown";

    EXPECT_LT(Timed([&] { output.Shutdown(); }), kSoundCloseLimit + kPrompt);
}

// For a process that must end at once: nothing waits for the stuck device thread, not even the
// close limit.
TEST_F(HungServerTest, ShutdownNowWaitsForNothing) {
    const std::string cue = Path("cue.wav");
    SdlSoundOutput output;
    ASSERT_TRUE(output.Play(cue.c_str(), SND_ASYNC));
    std::this_thread::sleep_for(kServerCalled);
    EXPECT_LT(Timed([&] { output.ShutdownNow(); }), kSoundCloseLimit);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_TRUE(server_->Called());
}

} // namespace
