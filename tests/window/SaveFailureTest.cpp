// "Save && Close" when the settings cannot be written: the reason in the program's message box,
// the dialog still open with everything the user set, and the old file whole.

#include "FormFixture.h"

#include "ProgramInfo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Unit1;

namespace {

const std::vector<std::string> kStoredLines = {"; mine", ProgramSession::SectionLine(), "Speed=20",
                                               "End Sound=yes"};

class SaveFailureTest : public FormFixture {
protected:
    void TearDown() override {
        if (!mountPoint_.empty()) {
            umount2(mountPoint_.c_str(), MNT_DETACH);
            rmdir(mountPoint_.c_str());
        }
        if (!readOnlyDir_.empty())
            chmod(readOnlyDir_.c_str(), 0700);
        FormFixture::TearDown();
    }

    // The settings directory from now on: the program writes `dir`/ZELBRANT.INI.
    void UseSettingsDirectory(const std::string& dir) {
        settingsDir_ = dir;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    std::string StoredPath() const { return settingsDir_ + "/" + settings::kFileName; }
    std::string Stored() const {
        std::ifstream in(StoredPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Store() {
        std::ofstream out(StoredPath(), std::ios::binary);
        for (const std::string& line : kStoredLines)
            out << line << "\n";
    }

    // A small file system of its own, then filled: every write to it fails for want of room.
    // Empty when it cannot be mounted (as a user), with the reason in `why`.
    std::string MountFullFileSystem(std::string& why) {
        const std::string dir = configDir_ + "/full";
        std::filesystem::create_directory(dir);
        if (mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                  "size=64k,mode=0700") != 0) {
            why = std::string("cannot mount a tmpfs (needs root): ") + std::strerror(errno);
            return {};
        }
        mountPoint_ = dir;
        return dir;
    }
    static void Fill(const std::string& dir) {
        const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }

    // Changes in the dialog, "Save && Close", and what must hold after a failed write.
    void SaveAndExpectFailure(const char* reason) {
        Start({"/c"});
        Show();
        FormMain->ScrollBarSpeed->SetPosition(30);
        FormMain->CheckBoxStartSound->SetChecked(true);
        const std::string before = Stored();
        sound_.Clear();

        FormMain->ButtonCloseClick();

        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0].icon, TApplication::TMessageIcon::Stop);
        EXPECT_EQ(reports_[0].caption, QLatin1String(kProgramTitle));
        EXPECT_TRUE(reports_[0].text.contains(QString::fromStdString(StoredPath())))
            << reports_[0].text.toStdString();
        EXPECT_TRUE(reports_[0].text.contains(QLatin1String(reason)))
            << reports_[0].text.toStdString();
        EXPECT_TRUE(FormMain->isVisible()) << "the dialog stays open";
        EXPECT_TRUE(sound_.Calls().empty()) << "no end cue: the window did not close";
        EXPECT_EQ(FormMain->ScrollBarSpeed->Position(), 30);
        EXPECT_TRUE(FormMain->CheckBoxStartSound->Checked());
        EXPECT_EQ(Stored(), before) << "the old file is left whole";
    }

    std::string settingsDir_;
    std::string mountPoint_;
    std::string readOnlyDir_;
};

TEST_F(SaveFailureTest, AFullFileSystemIsReportedAndASecondSaveStoresEverything) {
    std::string why;
    const std::string dir = MountFullFileSystem(why);
    if (dir.empty())
        GTEST_SKIP() << why;
    UseSettingsDirectory(dir);
    Store();
    Fill(dir);
    SaveAndExpectFailure(std::strerror(ENOSPC));

    // Room again: the same click now stores what the dialog kept.
    std::filesystem::remove(dir + "/filler");
    FormMain->ButtonCloseClick();
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_NE(Stored().find("Speed=30\n"), std::string::npos) << Stored();
    EXPECT_NE(Stored().find("Start Sound=yes\n"), std::string::npos) << Stored();
}

TEST_F(SaveFailureTest, ADirectoryThatCannotBeMadeIsReported) {
    // A regular file where the settings directory should be: fails for root too.
    const std::string notADirectory = configDir_ + "/plain-file";
    std::ofstream(notADirectory) << "x";
    UseSettingsDirectory(notADirectory + "/config");
    SaveAndExpectFailure(std::strerror(ENOTDIR));
    EXPECT_FALSE(std::filesystem::exists(StoredPath()));
}

TEST_F(SaveFailureTest, AReadOnlyDirectoryIsReported) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any directory (the full file system and the "
                        "missing directory tests fail writes for root too)";
    readOnlyDir_ = configDir_ + "/read-only";
    std::filesystem::create_directory(readOnlyDir_);
    UseSettingsDirectory(readOnlyDir_);
    Store();
    ASSERT_EQ(chmod(readOnlyDir_.c_str(), 0500), 0);
    SaveAndExpectFailure(std::strerror(EACCES));
}

} // namespace
