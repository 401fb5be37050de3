#pragma once
// The real output playing into SDL's file-writing driver: what the device was given can be
// read back from the file, frame by frame, in the device's format (16-bit stereo here).

#include "SdlSoundOutput.h"
#include "SoundTestFiles.h"

#include <cstdint>
#include <string>
#include <vector>

struct Frame {
    int16_t left;
    int16_t right;
};

inline constexpr int kDeviceRate = 44100;
inline constexpr int kDeviceChannels = 2;
inline constexpr int kPeriodFrames = 1024;

class DiskOutputTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string DeviceFile() const { return Path("device.raw"); }
    // Writes a wave file into the test's directory and returns its path.
    std::string PutWave(const std::string& name, const std::vector<uint8_t>& wave);
    // What the device has written so far, whole frames only.
    std::vector<Frame> DeviceFrames() const;
    void ExpectDeviceFormat();

    SdlSoundOutput output_{{kDeviceRate, kDeviceChannels, kPeriodFrames}};
};

// Index of the first frame at or after `from` that is not silence; frames.size() if none.
size_t FirstSoundFrame(const std::vector<Frame>& frames, size_t from = 0);
// Frames of a mono signal played on both channels.
std::vector<Frame> OnBothChannels(const std::vector<int16_t>& mono);
// Checks frames[start ...] against `expected`, each channel within `tolerance`; stops at the
// first mismatch. Returns whether all matched.
bool MatchesAt(const std::vector<Frame>& frames, size_t start, const std::vector<Frame>& expected,
               int tolerance);
bool AllSilentFrom(const std::vector<Frame>& frames, size_t from);
