// What FormCreate makes of the settings file and the first argument.

#include "FormFixture.h"
#include "SettingsPath.h"
#include "StoredSpeed.h"

#include <cstring>

using namespace Unit1;

namespace {

// The tests here put a settings file in place (or none), create the form through Start() with
// chosen arguments, and compare what start-up left in the globals, the controls and the recorded
// reports. The file has to be written before Start(), because the creation handler reads it then.
// Two parameterised fixtures cover the stored speed, one for values start-up accepts and one for
// values that make it stop with a report. A test that starts more than once clears the form and
// the globals in between, as the globals outlive the form.
class StartupTest : public FormFixture {};

TEST_F(StartupTest, WithoutASettingsFileTheDefaultsApply) {
    Start();
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(Speed, 6);
    EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), 6);
    EXPECT_FALSE(StartSound || BounceSound || EndSound);
    EXPECT_FALSE(FormMain->CheckBoxStartSound->Checked());
    EXPECT_STREQ(StartSoundFile, "vorbel.wav");
    EXPECT_STREQ(BounceSoundFile, "vorbel.wav");
    EXPECT_STREQ(EndSoundFile, "vorbel.wav");
    EXPECT_TRUE(FirstMouseMove);
    EXPECT_FALSE(SettingsFileExists()) << "reading never creates the file";
}

// One accepted value: the text in the file, the Speed it becomes, and where the scroll bar ends
// up. The last two differ as soon as Speed leaves the bar's range of 2 to 50.
struct SpeedCase {
    const char* stored;
    int16_t speed;
    int scrollBar;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpeedCase; a failing case is then named by its setting.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "Speed=" << c.stored;
}

class StoredSpeed : public FormFixture, public ::testing::WithParamInterface<SpeedCase> {};

// An odd value goes up to the next even one (7 gives 8, 51 gives 52) and an even one stays. Only
// the bar is limited: a stored 100 leaves Speed at 100 while the bar stands at 50. Text that is no
// number counts as 0.
TEST_P(StoredSpeed, IsMadeEvenAndTheScrollBarClampsItsOwnView) {
    WriteSettings({SectionLine(), std::string("Speed=") + GetParam().stored});
    Start({"/c"});
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(Speed, GetParam().speed);
    EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), GetParam().scrollBar);
}

// 32766 is the largest even value an int16_t holds, so it is the last one that start-up accepts.
INSTANTIATE_TEST_SUITE_P(Values, StoredSpeed,
                         ::testing::Values(SpeedCase{"7", 8, 8}, SpeedCase{"1", 2, 2},
                                           SpeedCase{"8", 8, 8}, SpeedCase{"49", 50, 50},
                                           SpeedCase{"51", 52, 50}, SpeedCase{"100", 100, 50},
                                           SpeedCase{"0", 0, 2}, SpeedCase{"fast", 0, 2},
                                           SpeedCase{"32766", 32766, 50}));

struct BadSpeedCase {
    const char* stored;
    const char* report;
};

void PrintTo(const BadSpeedCase& c, std::ostream* os) {
    *os << "Speed=" << c.stored;
}

class UnusableSpeed : public FormFixture, public ::testing::WithParamInterface<BadSpeedCase> {};

TEST_P(UnusableSpeed, IsReportedAndTheWindowOpensAsThePlainDialog) {
    // The sound lines are valid and follow the speed, so finding them unread shows that reading
    // ended at the speed.
    WriteSettings({SectionLine(), std::string("Speed=") + GetParam().stored, "Start Sound=yes",
                   "Start Sound File=/sounds/start.wav"});
    Start({"/s"});
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].icon, TApplication::TMessageIcon::Stop);
    EXPECT_EQ(reports_[0].caption, QStringLiteral("Vantu Skelbin Screen Saver"));
    EXPECT_EQ(reports_[0].text, QLatin1String(GetParam().report));
    // Start-up stopped there: nothing further was read, and the saver was never set up.
    EXPECT_FALSE(StartSound);
    EXPECT_FALSE(FormMain->CheckBoxStartSound->Checked());
    EXPECT_STREQ(StartSoundFile, "");
    // The bar keeps the position it has before start-up sets it, which is not the 6 that a missing
    // settings file gives.
    EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), 8);
    EXPECT_TRUE(FormMain->Timer1->Enabled());
    EXPECT_EQ(FormMain->WindowState, TWindowState::wsNormal);
    EXPECT_TRUE(FormMain->ButtonClose->isVisibleTo(FormMain));
    EXPECT_TRUE(sound_.Calls().empty()) << "no start cue";
}

// 32768 and 65535 do not fit an int16_t, whose maximum is 32767. 32767 does fit, but it is odd,
// and making it even would need 32768, hence the other message.
INSTANTIATE_TEST_SUITE_P(Values, UnusableSpeed,
                         ::testing::Values(BadSpeedCase{"32768", "Range check error."},
                                           BadSpeedCase{"65535", "Range check error."},
                                           BadSpeedCase{"32767", "Integer overflow."}));

// Qt is started for the saver before the window exists, on a guess at what start-up will do
// with the stored speed and the mode: the guess is what start-up then does.
TEST_F(StartupTest, WhetherTheSaverGoesFullScreenIsKnownBeforeTheWindowExists) {
    // Nine stored values with four modes make 36 starts, covering accepted, non-numeric and
    // refused speeds.
    for (const char* stored : {"6", "7", "0", "fast", "32766", "32767", "32768", "65535", "99999"})
        for (const char* mode : {"/s", "/S", "/c", "/p"}) {
            Restart();
            WriteSettings({SectionLine(), std::string("Speed=") + stored});
            Start({mode});
            // Both conditions are needed: a maximized window that still had its border would not
            // count as full screen.
            const bool fullScreen = FormMain->WindowState == TWindowState::wsMaximized &&
                                    FormMain->BorderStyle == TFormBorderStyle::bsNone;
            EXPECT_EQ(SaverReachesFullScreen(settings::ReadStoredSettings(SettingsFilePath())),
                      fullScreen)
                << "Speed=" << stored << " " << mode;
        }
}

// The start reads the settings file and hands what it read over: the creation handler reads the
// file no more, once; a start without a hand-over reads the file.
TEST_F(StartupTest, TheCreationHandlerTakesTheSettingsTheStartReadOnce) {
    // The file and the handed-over settings differ in speed, bounce flag and end sound file, so
    // each check tells which of the two sources was used.
    const std::vector<std::string> stored{SectionLine(), "Speed=20", "Bounce Sound=yes",
                                          "End Sound File=/sounds/read.wav"};
    WriteSettings(stored);
    settings::StoredSettings handed = settings::ReadStoredSettings(SettingsPath());
    ASSERT_EQ(handed.speed, 20);
    // Changed only after the read was seen to give 20: from here 30 can come from nowhere but the
    // hand-over.
    handed.speed = 30;
    handed.bounceSound = false;
    std::strcpy(handed.endSoundFile, "/sounds/handed.wav");
    Unit1::HandOverStoredSettings(handed);
    Start({"/c"});
    EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), 30);
    EXPECT_FALSE(Unit1::BounceSound);
    EXPECT_STREQ(Unit1::EndSoundFile, "/sounds/handed.wav");

    // Same file, but no new hand-over: a speed of 30 here would mean that the first one had been
    // kept.
    Restart();
    WriteSettings(stored);
    Start({"/c"});
    EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), 20) << "the hand-over was taken twice";
    EXPECT_TRUE(Unit1::BounceSound);
    EXPECT_STREQ(Unit1::EndSoundFile, "/sounds/read.wav");
}

// 40000 is above 32767, so start-up stops at the speed and never reaches the sound lines. Saving
// from that half-started dialog must still not lose the stored file names.
TEST_F(StartupTest, SaveAfterTheRangeErrorKeepsTheStoredSoundFiles) {
    WriteSettings({SectionLine(), "Speed=40000", "End Sound=yes",
                   "Start Sound File=/sounds/start.wav", "Bounce Sound File=/sounds/bounce.wav",
                   "End Sound File=/sounds/end.wav"});
    Start({"/c"});
    ASSERT_EQ(reports_.size(), 1u);
    FormMain->ButtonCloseClick();
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("Start Sound File=/sounds/start.wav"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Bounce Sound File=/sounds/bounce.wav"), std::string::npos) << saved;
    EXPECT_NE(saved.find("End Sound File=/sounds/end.wav"), std::string::npos) << saved;
    // What the dialog shows is what is saved: the scroll bar and the unchecked boxes.
    EXPECT_NE(saved.find("Speed=8"), std::string::npos) << saved;
    // The stored "yes" was never read, so the box stayed unchecked and the save turns it into
    // "no".
    EXPECT_NE(saved.find("End Sound=no"), std::string::npos) << saved;
}

TEST_F(StartupTest, FlagsSetTheCheckBoxesWhoseHandlersKeepFollowingThem) {
    // Section, key and value are written in a different case from the usual one, as their case
    // must not matter.
    WriteSettings(
        {"[vantu skelbin screen saver]", "start sound=YES", "Bounce Sound=No", "End Sound=none"});
    Start();
    EXPECT_TRUE(StartSound);
    EXPECT_FALSE(BounceSound);
    // Cut to three characters the value is "non", which is not "no", so the flag counts as on.
    EXPECT_TRUE(EndSound) << "\"none\" is read as \"non\"";
    EXPECT_TRUE(FormMain->CheckBoxStartSound->Checked());
    EXPECT_FALSE(FormMain->CheckBoxBounceSound->Checked());
    EXPECT_TRUE(FormMain->CheckBoxEndSound->Checked());
    // A change by code runs the click handler as a user's click does.
    FormMain->CheckBoxBounceSound->SetChecked(true);
    EXPECT_TRUE(BounceSound);
    // click() toggles the box, which was checked, so its handler has to clear the flag.
    FormMain->CheckBoxStartSound->click();
    EXPECT_FALSE(StartSound);
}

TEST_F(StartupTest, LongSoundFileNamesAreCutTo127Characters) {
    // 200 characters in all, of which the first 127 are kept and the last 73 dropped.
    const std::string longName = "/" + std::string(199, 'x');
    WriteSettings({SectionLine(), "Bounce Sound File=" + longName});
    Start();
    EXPECT_EQ(std::strlen(BounceSoundFile), 127u);
    EXPECT_EQ(std::string(BounceSoundFile), longName.substr(0, 127));
}

TEST_F(StartupTest, ConfigureStopsTheTimerAndShowsTheFrontView) {
    // The upper-case letter is accepted like "/c".
    Start({"/C"});
    EXPECT_FALSE(FormMain->Timer1->Enabled());
    EXPECT_TRUE(FormMain->ImageSkelbinFront->Visible());
    EXPECT_EQ(FrameStep, 0);
}

TEST_F(StartupTest, AnyOtherArgumentLeavesTheDialogAsCreated) {
    for (const char* argument : {"/c:1234", "/p", "-reverse"}) {
        // The "/s" in second place must have no effect, as only the first argument chooses the
        // mode. "/c:1234" does not count as "/c" either.
        Start({argument, "/s"});
        EXPECT_TRUE(FormMain->Timer1->Enabled()) << argument;
        EXPECT_FALSE(FormMain->ImageSkelbinFront->Visible()) << argument;
        EXPECT_EQ(FormMain->WindowState, TWindowState::wsNormal) << argument;
        EXPECT_EQ(VelocityX, 0);
        EXPECT_EQ(VelocityY, 0);
        // The form is taken down by hand before the next start. Both pointers to it are cleared so
        // that neither dangles, and the globals are reset because deleting the form does not touch
        // them.
        delete FormMain;
        FormMain = nullptr;
        application_.MainForm = nullptr;
        Unit1::ResetProgramState();
    }
}

} // namespace
