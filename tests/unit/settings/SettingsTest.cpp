// The saver's settings on a real file: flag reading, file name limits, and the saved section.

#include "Settings.h"
#include "ProfileFile.h"
#include "TempDir.h"

#include <string>

namespace {

using namespace settings;

// Runs the settings readers and writers against profile text and compares values or the file's
// exact bytes. Table cases call the text-to-flag conversion directly; the fixture cases go through
// a file in a temporary directory, using the same key constants for reading and writing. Comparing
// bytes pins down key order, key spelling and line endings, which reading a value back would not
// show. Within a test, successive writes build on the same file, so their order matters.
std::string SectionLine() {
    return std::string("[") + kSection + "]";
}

struct YesNoCase {
    const char* text;
    bool flag;
};

class YesNoValueTest : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoValueTest, OnlyNoIsFalse) {
    EXPECT_EQ(YesNoValue(GetParam().text), GetParam().flag) << '"' << GetParam().text << '"';
}

// The whole text must be the two letters, in either case. "n", "non" and "no " with its trailing
// space all count as yes, and so does an "n" followed by a byte outside ASCII.
INSTANTIATE_TEST_SUITE_P(Texts, YesNoValueTest,
                         ::testing::Values(YesNoCase{"no", false}, YesNoCase{"No", false},
                                           YesNoCase{"nO", false}, YesNoCase{"NO", false},
                                           YesNoCase{"yes", true}, YesNoCase{"", true},
                                           YesNoCase{"n", true}, YesNoCase{"non", true},
                                           YesNoCase{"no ", true}, YesNoCase{"off", true},
                                           YesNoCase{"0", true}, YesNoCase{"n\xD6", true}));

TEST(YesNoTextTest, WritesYesOrNo) {
    EXPECT_STREQ(YesNoText(true), "yes");
    EXPECT_STREQ(YesNoText(false), "no");
}

class SettingsFileTest : public TempDirTest {
protected:
    std::string File() const { return Path(kFileName); }
    // Puts the section header in front of the given lines, which must bring their own line ends;
    // an empty string leaves a section without keys.
    void WriteSection(const std::string& lines) {
        WriteBytes(File(), std::string("[") + kSection + "]\n" + lines);
    }
};

TEST_F(SettingsFileTest, FlagSeesOnlyItsFirstThreeCharacters) {
    struct Case {
        const char* stored;
        bool flag;
    };
    // "none" and "nobody" tell a cut at three characters from a cut at two: they arrive as "non"
    // and "nob", which are not "no", whereas two characters would turn both into "no". Blanks and
    // quotes around the value are gone before the comparison, so " no " is false here although the
    // bare conversion takes "no " as true.
    for (const Case& c : {Case{"No", false}, Case{"nO", false}, Case{"", true}, Case{"none", true},
                          Case{"nobody", true}, Case{"no", false}, Case{" no ", false},
                          Case{"\"no\"", false}, Case{"yes", true}}) {
        WriteSection(std::string("Start Sound=") + c.stored + "\n");
        EXPECT_EQ(ReadYesNo(File(), kStartSoundKey), c.flag) << '"' << c.stored << '"';
    }
}

TEST_F(SettingsFileTest, DefaultsWhenAbsent) {
    // The order matters: the first pass finds no file in the fresh directory, the second finds the
    // section without any of the wanted keys. Both must give the same defaults.
    for (const bool withFile : {false, true}) {
        if (withFile)
            WriteSection("Unrelated=1\n");
        EXPECT_EQ(ReadSpeed(File()), 6);
        // A missing flag is off, unlike a flag stored with an empty value, which reads as on.
        for (const char* key : {kStartSoundKey, kBounceSoundKey, kEndSoundKey})
            EXPECT_FALSE(ReadYesNo(File(), key)) << key;
        for (const char* key : {kStartSoundFileKey, kBounceSoundFileKey, kEndSoundFileKey}) {
            SoundFileBuffer name;
            ReadSoundFile(File(), key, name);
            EXPECT_STREQ(name, "vorbel.wav") << key;
        }
    }
}

TEST_F(SettingsFileTest, SpeedIsReadAsSpeedWhateverItsCase) {
    WriteSection("SPEED=44\n");
    EXPECT_EQ(ReadSpeed(File()), 44);
    // The write must find the existing key whatever its case and replace its value in place. The
    // byte comparison would catch a second "speed" line or a changed key spelling.
    ASSERT_TRUE(WriteSpeed(File(), 12));
    EXPECT_EQ(ReadSpeed(File()), 12);
    EXPECT_EQ(ReadBytes(File()), std::string("[") + kSection + "]\nSPEED=12\n");
}

TEST_F(SettingsFileTest, LongFileNameIsCutTo127AndWrittenBackSo) {
    // 8 characters of path and 192 of "w" make 200, so the cut leaves the path and 119 of the
    // "w"s.
    const std::string longName = "/sounds/" + std::string(192, 'w');
    WriteSection("Bounce Sound File=" + longName + "\n");
    SoundFileBuffer name;
    ReadSoundFile(File(), kBounceSoundFileKey, name);
    EXPECT_EQ(std::string(name), longName.substr(0, 127));

    // Saving what was read replaces the longer stored name, so the characters past the cut are
    // lost from the file too.
    ASSERT_TRUE(WriteSoundFile(File(), kBounceSoundFileKey, name));
    EXPECT_EQ(ReadBytes(File()), std::string("[") + kSection +
                                     "]\nBounce Sound File=" + longName.substr(0, 127) + "\n");
}

// The save handler's sequence with all cues off, speed 8 and the names as read (defaults).
TEST_F(SettingsFileTest, SavedSectionHoldsAllSevenKeys) {
    SoundFileBuffer names[3];
    const char* fileKeys[] = {kStartSoundFileKey, kBounceSoundFileKey, kEndSoundFileKey};
    for (int i = 0; i < 3; ++i)
        ReadSoundFile(File(), fileKeys[i], names[i]);

    // No file exists yet, so this first write has to create both it and the section. Later keys
    // land at the section's end, which makes the order of these calls the order of lines expected
    // below.
    ASSERT_TRUE(WriteSpeed(File(), 8));
    for (const char* key : {kStartSoundKey, kBounceSoundKey, kEndSoundKey})
        ASSERT_TRUE(WriteYesNo(File(), false, key));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WriteSoundFile(File(), fileKeys[i], names[i]));

    EXPECT_EQ(ReadBytes(File()), SectionLine() + "\n"
                                                 "speed=8\n"
                                                 "Start Sound=no\n"
                                                 "Bounce Sound=no\n"
                                                 "End Sound=no\n"
                                                 "Start Sound File=vorbel.wav\n"
                                                 "Bounce Sound File=vorbel.wav\n"
                                                 "End Sound File=vorbel.wav\n");
}

TEST_F(SettingsFileTest, WrittenSettingsReadBack) {
    // The foreign section holds a "speed" of its own, so a search that ignored section names would
    // change the 3 there. The new section is expected after an empty line.
    WriteBytes(File(), "; kept\r\n[Other]\r\nspeed=3\r\n");
    ASSERT_TRUE(WriteSpeed(File(), 50));
    ASSERT_TRUE(WriteYesNo(File(), true, kStartSoundKey));
    ASSERT_TRUE(WriteYesNo(File(), false, kBounceSoundKey));
    ASSERT_TRUE(WriteYesNo(File(), true, kEndSoundKey));
    ASSERT_TRUE(WriteSoundFile(File(), kStartSoundFileKey, "/a/start.wav"));
    ASSERT_TRUE(WriteSoundFile(File(), kBounceSoundFileKey, "C:\\WINDOWS\\DING.WAV"));
    // An empty name is a stored value: it must read back as empty and not turn into the default,
    // which is for a missing key.
    ASSERT_TRUE(WriteSoundFile(File(), kEndSoundFileKey, ""));

    EXPECT_EQ(ReadSpeed(File()), 50);
    EXPECT_TRUE(ReadYesNo(File(), kStartSoundKey));
    EXPECT_FALSE(ReadYesNo(File(), kBounceSoundKey));
    EXPECT_TRUE(ReadYesNo(File(), kEndSoundKey));
    SoundFileBuffer name;
    ReadSoundFile(File(), kStartSoundFileKey, name);
    EXPECT_STREQ(name, "/a/start.wav");
    ReadSoundFile(File(), kBounceSoundFileKey, name);
    EXPECT_STREQ(name, "C:\\WINDOWS\\DING.WAV");
    ReadSoundFile(File(), kEndSoundFileKey, name);
    EXPECT_STREQ(name, "");
    // The other section and the comment are untouched; new lines follow the file's CRLF.
    EXPECT_EQ(ReadBytes(File()), "; kept\r\n[Other]\r\nspeed=3\r\n\r\n" + SectionLine() +
                                     "\r\n"
                                     "speed=50\r\n"
                                     "Start Sound=yes\r\n"
                                     "Bounce Sound=no\r\n"
                                     "End Sound=yes\r\n"
                                     "Start Sound File=/a/start.wav\r\n"
                                     "Bounce Sound File=C:\\WINDOWS\\DING.WAV\r\n"
                                     "End Sound File=\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Other", "speed", 0, File()), 3);
}

TEST_F(SettingsFileTest, SpeedIsWrittenInPlainDecimal) {
    for (const int position : {2, 8, 50}) {
        ASSERT_TRUE(WriteSpeed(File(), position));
        char text[16];
        // Reads the raw text instead of using ReadSpeed, which would hide a sign, padding or
        // leading zeros. The empty fallback makes a missing key fail the comparison.
        GetPrivateProfileString(kSection, kSpeedWriteKey, "", text, sizeof text, File());
        EXPECT_EQ(std::string(text), std::to_string(position));
    }
}

} // namespace

// The one reading of the file the start hands over finds what each read of its own finds.
TEST_F(SettingsFileTest, AllSettingsAtOnceAreWhatEachReadFinds) {
    // The three sections cover no keys at all, some keys missing, and odd values: a negative
    // speed, a quoted name, an empty name and keys in another case. Results are compared with the
    // single reads, not with fixed values, so the two ways of reading cannot drift apart
    // unnoticed.
    for (const std::string& lines :
         {std::string(), std::string("speed=7\nStart Sound=yes\nEnd Sound=nope\n"),
          std::string("SPEED=-4\nbounce sound=YES\nStart Sound File=/a/start.wav\n"
                      "Bounce Sound File=\"quoted.wav\"\nEnd Sound File=\n")}) {
        WriteSection(lines);
        const StoredSettings all = ReadStoredSettings(File());
        EXPECT_EQ(all.speed, ReadSpeed(File())) << lines;
        EXPECT_EQ(all.startSound, ReadYesNo(File(), kStartSoundKey)) << lines;
        EXPECT_EQ(all.bounceSound, ReadYesNo(File(), kBounceSoundKey)) << lines;
        EXPECT_EQ(all.endSound, ReadYesNo(File(), kEndSoundKey)) << lines;
        for (const auto& [key, read] : {std::pair{kStartSoundFileKey, all.startSoundFile},
                                        std::pair{kBounceSoundFileKey, all.bounceSoundFile},
                                        std::pair{kEndSoundFileKey, all.endSoundFile}}) {
            SoundFileBuffer name;
            ReadSoundFile(File(), key, name);
            EXPECT_STREQ(read, name) << lines << key;
        }
    }
    EXPECT_EQ(ReadStoredSettings(Path("none")).speed, kDefaultSpeed);
}
