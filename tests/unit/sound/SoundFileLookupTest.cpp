// Where a bare cue name such as "vorbel.wav" is found: the working directory first, then beside
// the executable, then in the installed data directory; names with a '/' are paths.

#include "SoundFileLookup.h"
#include "SoundTestFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum Place : unsigned {
    kNowhere = 0,
    kWorkingDir = 1,
    kBesideExe = 2,
    kShareDir = 4,
};

// <root>/work is the working directory, <root>/bin holds the executable, <root>/share/vantusav
// is the installed data directory.
class SoundFileLookupTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* dir : {"work", "bin", "share", "share/vantusav"})
            ASSERT_EQ(mkdir(Path(dir).c_str(), 0700), 0) << dir;
        previousDir_ = fs::current_path();
        fs::current_path(Path("work"));
    }
    void TearDown() override {
        fs::current_path(previousDir_);
        TempDirTest::TearDown();
    }

    std::string ExeDir() const { return Path("bin"); }
    std::string DirOf(Place place) const {
        switch (place) {
        case kWorkingDir:
            return Path("work");
        case kBesideExe:
            return Path("bin");
        case kShareDir:
            return Path("share/vantusav");
        default:
            return {};
        }
    }
    void PutFile(unsigned places, const std::string& name) {
        for (const Place place : {kWorkingDir, kBesideExe, kShareDir}) {
            if (places & place)
                WriteFile(DirOf(place) + "/" + name, {'R', 'I', 'F', 'F'});
        }
    }
    // Which place a resolved path names, by the file it reaches.
    Place PlaceOf(const std::string& resolved) const {
        if (resolved.empty())
            return kNowhere;
        const fs::path found = fs::canonical(resolved);
        for (const Place place : {kWorkingDir, kBesideExe, kShareDir}) {
            if (found.parent_path() == fs::canonical(DirOf(place)))
                return place;
        }
        ADD_FAILURE() << "resolved to an unexpected place: " << resolved;
        return kNowhere;
    }

private:
    fs::path previousDir_;
};

struct LookupCase {
    const char* what;
    unsigned present;
    Place expected;
};

const LookupCase kLookupCases[] = {
    {"working directory before all", kWorkingDir | kBesideExe | kShareDir, kWorkingDir},
    {"working directory alone", kWorkingDir, kWorkingDir},
    {"beside the executable before share", kBesideExe | kShareDir, kBesideExe},
    {"share directory last", kShareDir, kShareDir},
    {"nowhere", kNowhere, kNowhere},
};

TEST_F(SoundFileLookupTest, BareNameIsSearchedInOrder) {
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("cue") + std::to_string(c.present) + ".wav";
        PutFile(c.present, name);
        const std::string resolved = ResolveSoundFile(name, ExeDir());
        EXPECT_EQ(PlaceOf(resolved), c.expected) << resolved;
        if (c.expected == kNowhere) {
            EXPECT_EQ(resolved, "");
        }
    }
}

TEST_F(SoundFileLookupTest, WhatIsNoRegularFileDoesNotHideTheNextPlace) {
    ASSERT_EQ(mkdir(Path("work/vorbel.wav").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(Path("bin/vorbel.wav").c_str(), 0600), 0);
    PutFile(kShareDir, "vorbel.wav");
    EXPECT_EQ(PlaceOf(ResolveSoundFile("vorbel.wav", ExeDir())), kShareDir);
}

TEST_F(SoundFileLookupTest, LinkToAFileCounts) {
    PutFile(kShareDir, "vorbel.wav");
    ASSERT_EQ(symlink(Path("share/vantusav/vorbel.wav").c_str(), Path("bin/vorbel.wav").c_str()),
              0);
    EXPECT_EQ(ResolveSoundFile("vorbel.wav", ExeDir()), ExeDir() + "/vorbel.wav");
}

TEST_F(SoundFileLookupTest, NameWithSlashIsAPathAndNeverSearched) {
    // Present in the data directories under the same relative name, missing where it points.
    for (const char* dir : {"bin/sub", "share/vantusav/sub"})
        ASSERT_EQ(mkdir(Path(dir).c_str(), 0700), 0);
    PutFile(kBesideExe | kShareDir, "sub/cue.wav");
    EXPECT_EQ(ResolveSoundFile("sub/cue.wav", ExeDir()), "sub/cue.wav");
    EXPECT_EQ(ResolveSoundFile("./cue.wav", ExeDir()), "./cue.wav");
    const std::string absolute = Path("bin/sub/cue.wav");
    EXPECT_EQ(ResolveSoundFile(absolute, ExeDir()), absolute);
}

TEST_F(SoundFileLookupTest, EmptyNameAndUnknownExecutableDirectory) {
    PutFile(kBesideExe | kShareDir, "vorbel.wav");
    EXPECT_EQ(ResolveSoundFile("", ExeDir()), "");
    // Without the executable's directory only the working directory is left.
    EXPECT_EQ(ResolveSoundFile("vorbel.wav", ""), "");
    PutFile(kWorkingDir, "vorbel.wav");
    EXPECT_EQ(PlaceOf(ResolveSoundFile("vorbel.wav", "")), kWorkingDir);
}

// The build copies the cue sound beside this test program, as beside the saver itself.
TEST_F(SoundFileLookupTest, FindsTheSoundBesideTheRunningExecutable) {
    const std::string resolved = ResolveSoundFile("vorbel.wav");
    ASSERT_NE(resolved, "");
    EXPECT_EQ(ReadFile(resolved), ReadFile(VANTUSAV_SOURCE_DIR "/assets/vorbel.wav"));
}

} // namespace
