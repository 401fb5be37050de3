// Our cue sound as the program gets it: a 16-bit mono wave at 22050 Hz, one to two seconds,
// that starts and ends in silence (no click) and never clips.

#include "DecodedWave.h"
#include "SoundTestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRate = 22050;
constexpr int kFullScale = 32767;
constexpr int kNearSilence = 64;

TEST(CueAssetTest, IsAShortCleanMonoChime) {
    const std::vector<uint8_t> file = ReadFile(VANTUSAV_SOURCE_DIR "/assets/vorbel.wav");
    const std::optional<DecodedWave> wave = DecodedWave::FromBytes({file.begin(), file.end()});
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->Spec().freq, kRate);
    EXPECT_EQ(wave->Spec().channels, 1);
    ASSERT_EQ(wave->Spec().format, AUDIO_S16LSB);

    std::vector<int16_t> samples(wave->SampleBytes() / 2);
    std::memcpy(samples.data(), wave->Samples(), samples.size() * 2);
    ASSERT_GE(samples.size(), size_t{kRate});
    ASSERT_LE(samples.size(), size_t{2 * kRate});

    int peak = 0;
    for (const int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, kFullScale) << "clipped";
    EXPECT_GT(peak, kFullScale / 8) << "too quiet to hear";
    EXPECT_LT(std::abs(samples.front()), kNearSilence);
    EXPECT_LT(std::abs(samples.back()), kNearSilence);
}

} // namespace
