// A cue plays in the background when it is switched on, and is silent otherwise; the sound
// function goes to whichever output is installed.

#include "Cues.h"
#include "RecordingSound.h"
#include "SdlSoundOutput.h"
#include "SoundFunction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

class CuesTest : public ::testing::Test {
protected:
    // Declared before output_, so it is destroyed after it: the hook stops pointing at the
    // recorder while the recorder still exists.
    RecordingSoundOutput recorder_;
    // Optional so that a test can end the replacement early with reset(); otherwise it ends with
    // the fixture.
    std::optional<THook<SoundOutput*>::Replacement> output_{std::in_place, SoundOutputHook,
                                                            &recorder_};
};

TEST_F(CuesTest, OnlyACueThatIsOnPlaysAndAlwaysInTheBackground) {
    PlayCue("start.wav", false);
    EXPECT_TRUE(recorder_.Calls().empty());

    PlayCue("bounce.wav", true);
    // An unplayable file changes nothing for the caller.
    recorder_.SetPlayResult(false);
    PlayCue("missing.wav", true);
    // The failed play is recorded too, so both calls with the cue on are counted and the one with
    // it off is not.
    ASSERT_EQ(recorder_.Calls().size(), 2u);
    EXPECT_EQ(recorder_.Calls()[0].file, "bounce.wav");
    EXPECT_EQ(recorder_.Calls()[0].flags, SND_ASYNC);
    EXPECT_EQ(recorder_.Calls()[1].file, "missing.wav");
    EXPECT_EQ(recorder_.Calls()[1].flags, SND_ASYNC);
}

TEST_F(CuesTest, SoundFunctionPassesFlagsAndResultThrough) {
    recorder_.SetPlayResult(false);
    EXPECT_FALSE(sndPlaySound("a.wav", SND_SYNC));
    recorder_.SetPlayResult(true);
    EXPECT_TRUE(sndPlaySound("b.wav", SND_ASYNC));
    ASSERT_EQ(recorder_.Calls().size(), 2u);
    EXPECT_EQ(recorder_.Calls()[0].flags, SND_SYNC);
    EXPECT_EQ(recorder_.Calls()[1].file, "b.wav");
    EXPECT_EQ(recorder_.Calls()[1].flags, SND_ASYNC);
}

TEST_F(CuesTest, TheRealOutputIsBackWhenTheReplacementEnds) {
    EXPECT_EQ(&CurrentSoundOutput(), &recorder_);
    output_.reset();
    // The cast gives null for any other type, so this shows which kind of output is back.
    EXPECT_NE(dynamic_cast<SdlSoundOutput*>(&CurrentSoundOutput()), nullptr);
    // The recorder is still alive but no longer installed, so this call must not reach it.
    sndPlaySound("never-recorded.wav", SND_ASYNC);
    EXPECT_TRUE(recorder_.Calls().empty());
}

TEST_F(CuesTest, WaitForSoundEndStopsASoundThatOutlastsTheLimit) {
    recorder_.SetPlaying(true);
    // With a limit of zero the sound is still playing when the wait ends, which forces the stop
    // without slowing the test.
    WaitForSoundEnd(std::chrono::milliseconds(0));
    EXPECT_EQ(recorder_.Stops().size(), 1u);
    EXPECT_FALSE(recorder_.IsPlaying());

    // Nothing playing: nothing to stop.
    WaitForSoundEnd(std::chrono::milliseconds(0));
    EXPECT_EQ(recorder_.Stops().size(), 1u);
}

} // namespace
