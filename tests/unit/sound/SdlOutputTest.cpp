// The real output end to end: what reaches the device is the file's sound, converted to the
// device's format; a synchronous call returns once all of it is out, a background one at once,
// and a new sound cuts off the one playing.

#include "DiskOutputFixture.h"
#include "SoundDevice.h"
#include "SoundFunction.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

constexpr size_t kShortFrames = kDeviceRate / 10;
constexpr int kS16Tolerance = 1; // float round trip inside the converter
constexpr int kU8Step = 256;     // one 8-bit step in 16-bit terms
constexpr float kFloatFullScale = 32768.0f;

struct ConversionCase {
    const char* what;
    std::function<std::vector<uint8_t>(const std::vector<int16_t>&)> wave; // from 16-bit samples
    std::function<int16_t(int16_t)> expected;                              // per sample
    int tolerance;
};

std::vector<uint8_t> AsU8(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (const int16_t s : samples)
        out.push_back(static_cast<uint8_t>(128 + (s >> 8)));
    return WaveU8(kDeviceRate, out);
}

std::vector<uint8_t> AsS24(const std::vector<int16_t>& samples) {
    std::vector<int32_t> out;
    for (const int16_t s : samples)
        out.push_back(s * 256);
    return WaveS24(kDeviceRate, out);
}

std::vector<uint8_t> AsS32(const std::vector<int16_t>& samples) {
    std::vector<int32_t> out;
    for (const int16_t s : samples)
        out.push_back(s * 65536);
    return WaveS32(kDeviceRate, out);
}

std::vector<uint8_t> AsF32(const std::vector<int16_t>& samples) {
    std::vector<float> out;
    for (const int16_t s : samples)
        out.push_back(static_cast<float>(s) / kFloatFullScale);
    return WaveF32(kDeviceRate, out);
}

int16_t Same(int16_t s) {
    return s;
}

const ConversionCase kConversionCases[] = {
    {"16-bit mono", [](const auto& s) { return WaveS16(kDeviceRate, 1, s); }, Same, kS16Tolerance},
    {"8-bit unsigned mono", AsU8,
     [](int16_t s) { return static_cast<int16_t>((s >> 8) * kU8Step); }, kU8Step / 2},
    {"24-bit mono", AsS24, Same, kS16Tolerance},
    {"32-bit mono", AsS32, Same, kS16Tolerance},
    {"32-bit float mono", AsF32, Same, kS16Tolerance + 1},
};

TEST_F(DiskOutputTest, SyncReturnsWithTheWholeConvertedSoundOut) {
    for (const ConversionCase& c : kConversionCases) {
        SCOPED_TRACE(c.what);
        const std::vector<int16_t> signal = MarkerSignal(kShortFrames, 1);
        ASSERT_TRUE(output_.Play(PutWave("cue.wav", c.wave(signal)).c_str(), SND_SYNC));
        ExpectDeviceFormat();
        EXPECT_FALSE(output_.IsPlaying());

        // Read at once: the call has returned, so all of the sound must be in the file.
        const std::vector<Frame> frames = DeviceFrames();
        std::vector<int16_t> expected;
        for (const int16_t s : signal)
            expected.push_back(c.expected(s));
        const size_t start = FirstSoundFrame(frames);
        if (MatchesAt(frames, start, OnBothChannels(expected), c.tolerance)) {
            EXPECT_TRUE(AllSilentFrom(frames, start + expected.size())) << "more than the sound";
        }
        // A fresh device, and with it a fresh file, for the next case.
        output_.Shutdown();
    }
}

TEST_F(DiskOutputTest, StereoKeepsItsChannels) {
    const std::vector<int16_t> left = MarkerSignal(kShortFrames, 2);
    const std::vector<int16_t> right = MarkerSignal(kShortFrames, 3);
    std::vector<int16_t> interleaved;
    std::vector<Frame> expected;
    for (size_t i = 0; i < kShortFrames; ++i) {
        interleaved.push_back(left[i]);
        interleaved.push_back(right[i]);
        expected.push_back({left[i], right[i]});
    }
    ASSERT_TRUE(output_.Play(PutWave("stereo.wav", WaveS16(kDeviceRate, 2, interleaved)).c_str(),
                             SND_SYNC));
    const std::vector<Frame> frames = DeviceFrames();
    const size_t start = FirstSoundFrame(frames);
    if (MatchesAt(frames, start, expected, kS16Tolerance)) {
        EXPECT_TRUE(AllSilentFrom(frames, start + expected.size()));
    }
}

// A sine at half the device's rate comes out twice as long, at the same pitch and loudness.
TEST_F(DiskOutputTest, OtherRateIsResampled) {
    constexpr int kSourceRate = kDeviceRate / 2;
    constexpr double kFrequency = 441.0;
    constexpr double kSeconds = 0.2;
    constexpr double kAmplitude = 16000.0;
    constexpr double kPi = 3.14159265358979323846;
    const auto count = static_cast<size_t>(kSeconds * kSourceRate);
    std::vector<int16_t> sine;
    for (size_t i = 0; i < count; ++i)
        sine.push_back(static_cast<int16_t>(
            std::lround(kAmplitude * std::sin(2 * kPi * kFrequency * i / kSourceRate))));
    ASSERT_TRUE(
        output_.Play(PutWave("half-rate.wav", WaveS16(kSourceRate, 1, sine)).c_str(), SND_SYNC));

    const std::vector<Frame> frames = DeviceFrames();
    // Where it is clearly audible: the resampler's filter rings faintly at both ends.
    constexpr int kAudible = 200;
    size_t first = frames.size();
    size_t last = 0;
    int peak = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].left, frames[i].right) << i;
        if (std::abs(frames[i].left) > kAudible) {
            first = std::min(first, i);
            last = i;
        }
        peak = std::max(peak, std::abs(static_cast<int>(frames[i].left)));
    }
    ASSERT_LT(first, frames.size()) << "nothing came out";
    const double expectedFrames = kSeconds * kDeviceRate;
    EXPECT_NEAR(static_cast<double>(last - first), expectedFrames, expectedFrames * 0.01);
    EXPECT_NEAR(peak, kAmplitude, kAmplitude * 0.05);

    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i) {
        if ((frames[i - 1].left < 0) != (frames[i].left < 0))
            ++crossings;
    }
    EXPECT_NEAR(crossings, 2 * kFrequency * kSeconds, 3);
}

TEST_F(DiskOutputTest, EmptyWavePlaysNothingAndSucceeds) {
    ASSERT_TRUE(output_.Play(PutWave("empty.wav", WaveS16(kDeviceRate, 1, {})).c_str(), SND_SYNC));
    EXPECT_FALSE(output_.IsPlaying());
    EXPECT_TRUE(AllSilentFrom(DeviceFrames(), 0));
}

// Polls, for at most `limit`, until `done` holds; only there to turn a fault into a failure
// instead of a hang.
bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

constexpr std::chrono::seconds kPatience{20};

TEST_F(DiskOutputTest, AsyncReturnsAtOnceAndTheNextSoundCutsItOff) {
    // Far longer than the test runs, so only a cut can end it.
    const size_t longFrames = 30 * static_cast<size_t>(kDeviceRate);
    const std::vector<int16_t> first = MarkerSignal(longFrames, 4);
    const std::vector<int16_t> second = MarkerSignal(kShortFrames, 5);
    const std::string firstFile = PutWave("long.wav", WaveS16(kDeviceRate, 1, first));
    const std::string secondFile = PutWave("short.wav", WaveS16(kDeviceRate, 1, second));

    ASSERT_TRUE(output_.Play(firstFile.c_str(), SND_ASYNC));
    EXPECT_TRUE(output_.IsPlaying());
    ASSERT_TRUE(Eventually([&] { return FirstSoundFrame(DeviceFrames()) < DeviceFrames().size(); },
                           kPatience))
        << "the background sound never started";

    ASSERT_TRUE(output_.Play(secondFile.c_str(), SND_ASYNC));
    ASSERT_TRUE(Eventually([&] { return !output_.IsPlaying(); }, kPatience));

    // Silence, then the first sound from its start up to the cut, then all of the second.
    const std::vector<Frame> frames = DeviceFrames();
    const size_t start = FirstSoundFrame(frames);
    size_t played = 0;
    while (start + played < frames.size() && played < first.size() &&
           std::abs(frames[start + played].left - first[played]) <= kS16Tolerance)
        ++played;
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, first.size()) << "the first sound was not cut off";
    if (MatchesAt(frames, start + played, OnBothChannels(second), kS16Tolerance)) {
        EXPECT_TRUE(AllSilentFrom(frames, start + played + second.size()));
    }
}

// A sound longer than the hold limit holds its caller that long and no longer; the rest plays on
// in the background, where the next sound cuts it off as usual.
TEST_F(DiskOutputTest, SyncHoldsNoLongerThanTheLimitAndThenPlaysOn) {
    const auto longFrames = static_cast<size_t>((kSyncHoldLimit.count() + 25) * kDeviceRate);
    const std::vector<int16_t> signal = MarkerSignal(longFrames, 8);
    ASSERT_TRUE(
        output_.Play(PutWave("song.wav", WaveS16(kDeviceRate, 1, signal)).c_str(), SND_SYNC));
    EXPECT_TRUE(output_.IsPlaying()) << "played to its end, or was cut off at the limit";
    const std::vector<Frame> frames = DeviceFrames();
    const size_t start = FirstSoundFrame(frames);
    ASSERT_LT(start, frames.size()) << "nothing was heard while the call waited";
    EXPECT_LT(frames.size() - start, signal.size() / 2);

    const std::vector<int16_t> next = MarkerSignal(kShortFrames, 9);
    ASSERT_TRUE(output_.Play(PutWave("next.wav", WaveS16(kDeviceRate, 1, next)).c_str(), SND_SYNC));
    EXPECT_FALSE(output_.IsPlaying());
}

// The program asked to end while its start cue holds it: the sound stops and the call returns.
TEST_F(DiskOutputTest, AnInterruptionCutsASyncSoundShort) {
    const auto longFrames = static_cast<size_t>(30 * kDeviceRate);
    int asked = 0;
    constexpr int kAskedBeforeEnd = 20;
    output_.SetSyncInterruption([&] { return ++asked > kAskedBeforeEnd; });
    const bool played = output_.Play(
        PutWave("long.wav", WaveS16(kDeviceRate, 1, MarkerSignal(longFrames, 10))).c_str(),
        SND_SYNC);
    EXPECT_FALSE(played);
    EXPECT_FALSE(output_.IsPlaying());
    EXPECT_EQ(asked, kAskedBeforeEnd + 1);
}

TEST_F(DiskOutputTest, StopSilencesAndWaitForSoundEndLetsASoundFinish) {
    const std::vector<int16_t> signal = MarkerSignal(kShortFrames, 6);
    const std::string file = PutWave("cue.wav", WaveS16(kDeviceRate, 1, signal));

    {
        const auto replaced = SoundOutputHook.Replace(&output_);
        ASSERT_TRUE(sndPlaySound(file.c_str(), SND_ASYNC));
        WaitForSoundEnd(kPatience);
    }
    EXPECT_FALSE(output_.IsPlaying());
    const std::vector<Frame> frames = DeviceFrames();
    const size_t start = FirstSoundFrame(frames);
    EXPECT_TRUE(MatchesAt(frames, start, OnBothChannels(signal), kS16Tolerance));

    const size_t longFrames = 30 * static_cast<size_t>(kDeviceRate);
    ASSERT_TRUE(output_.Play(
        PutWave("long.wav", WaveS16(kDeviceRate, 1, MarkerSignal(longFrames, 7))).c_str(),
        SND_ASYNC));
    output_.Stop();
    EXPECT_FALSE(output_.IsPlaying());
    // What the device had taken before the stop may still reach the file: the period being
    // written and what the driver's file buffer holds. The rest of the sound never comes.
    constexpr size_t kInFlightFrames = 4 * kPeriodFrames;
    const size_t before = DeviceFrames().size();
    ASSERT_TRUE(Eventually([&] { return DeviceFrames().size() > before + 2 * kInFlightFrames; },
                           kPatience));
    EXPECT_TRUE(AllSilentFrom(DeviceFrames(), before + kInFlightFrames));
}

// Nothing playing for a moment closes the device; the next sound opens it again and is heard.
TEST_F(DiskOutputTest, AnIdleDeviceClosesAndTheNextSoundOpensItAgain) {
    const std::vector<int16_t> first = MarkerSignal(kShortFrames, 11);
    const std::vector<int16_t> second = MarkerSignal(kShortFrames, 12);
    ASSERT_TRUE(
        output_.Play(PutWave("first.wav", WaveS16(kDeviceRate, 1, first)).c_str(), SND_SYNC));
    ExpectDeviceFormat();
    ASSERT_TRUE(Eventually([&] { return !output_.DeviceSpec().has_value(); }, kPatience))
        << "the device stayed open with nothing to play";
    EXPECT_FALSE(output_.IsPlaying());

    ASSERT_TRUE(
        output_.Play(PutWave("second.wav", WaveS16(kDeviceRate, 1, second)).c_str(), SND_SYNC));
    // The driver starts its file afresh at each open.
    const std::vector<Frame> frames = DeviceFrames();
    EXPECT_TRUE(MatchesAt(frames, FirstSoundFrame(frames), OnBothChannels(second), kS16Tolerance));
}

} // namespace

// A sound stopped while it is converted for the device never plays: the conversion ends after
// the stop and must not put it into the device all the same.
TEST_F(DiskOutputTest, ASoundStoppedWhileItIsConvertedNeverPlays) {
    std::promise<void> converting;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    // Lets the device thread go whatever the test does: it ends with the device.
    struct Release {
        std::promise<void>& promise;
        ~Release() { promise.set_value(); }
    };
    std::unique_ptr<Release> hold(new Release{released});
    const auto held = SoundConversionHook.Replace([&converting, release] {
        converting.set_value();
        release.wait();
    });

    const size_t longFrames = 5 * static_cast<size_t>(kDeviceRate);
    ASSERT_TRUE(output_.Play(
        PutWave("long.wav", WaveS16(kDeviceRate, 1, MarkerSignal(longFrames, 9))).c_str(),
        SND_ASYNC));
    ASSERT_EQ(converting.get_future().wait_for(kPatience), std::future_status::ready);
    output_.Stop();
    hold.reset();

    EXPECT_FALSE(output_.IsPlaying());
    ASSERT_TRUE(Eventually([&] { return DeviceFrames().size() > 8 * kPeriodFrames; }, kPatience));
    EXPECT_TRUE(AllSilentFrom(DeviceFrames(), 0));
    EXPECT_FALSE(output_.IsPlaying());
}
