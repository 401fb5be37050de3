// A sound is converted a little at a time, whatever its rate: what waits for the device stays
// within two seconds of output, and every sample still comes out.

#include "SoundStream.h"
#include "SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrameBytes = 4;
constexpr int kPeriodFrames = 1024;
constexpr int kSeconds = 20;
// SDL's converter works in steps of its filter's width (512 source frames when it raises the
// rate; half a second of output at the lowest rate) and gives out two at the end.
constexpr size_t kMostWaitingBytes = 2 * kDeviceRate * kDeviceFrameBytes;
// The converter's filter adds a little at both ends.
constexpr double kLengthMarginSeconds = 0.05;

SDL_AudioSpec DeviceSpec() {
    SDL_AudioSpec spec{};
    spec.freq = kDeviceRate;
    spec.format = AUDIO_S16SYS;
    spec.channels = kDeviceChannels;
    spec.samples = kPeriodFrames;
    return spec;
}

TEST(SoundStreamTest, WaitingOutputStaysSmallAtEveryRateAndAllOfTheSoundComesOut) {
    for (const int rate : {kMinSoundRate, 8000, kDeviceRate, 96000, kMaxSoundRate}) {
        SCOPED_TRACE(rate);
        const std::vector<uint8_t> file =
            WaveS16(static_cast<uint32_t>(rate), 1,
                    MarkerSignal(static_cast<size_t>(kSeconds) * static_cast<size_t>(rate), 1));
        std::optional<DecodedWave> wave = DecodedWave::FromBytes({file.begin(), file.end()});
        ASSERT_TRUE(wave.has_value());
        std::unique_ptr<SoundStream> sound = SoundStream::Create(
            std::make_shared<const DecodedWave>(std::move(*wave)), DeviceSpec());
        ASSERT_NE(sound, nullptr);

        std::vector<Uint8> period(kPeriodFrames * kDeviceFrameBytes);
        size_t outFrames = 0;
        size_t mostWaiting = 0;
        while (!sound->Exhausted()) {
            const int got = sound->Fill(period.data(), static_cast<int>(period.size()));
            ASSERT_GE(got, 0);
            outFrames += static_cast<size_t>(got) / kDeviceFrameBytes;
            mostWaiting = std::max(mostWaiting, sound->WaitingBytes());
            ASSERT_LE(outFrames, 2u * kSeconds * kDeviceRate) << "runs on for ever";
        }
        EXPECT_LE(mostWaiting, kMostWaitingBytes);
        EXPECT_NEAR(static_cast<double>(outFrames) / kDeviceRate, kSeconds, kLengthMarginSeconds);
    }
}

} // namespace
