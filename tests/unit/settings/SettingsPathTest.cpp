// Where the settings file is looked for, from XDG_CONFIG_HOME, HOME or the password entry.

#include "SettingsPath.h"

#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Held as a std::string so that the tests can join it to literals with +.
const std::string kFile = settings::kFileName;

// Puts one environment variable back as it was after the test.
class SavedVariable {
public:
    // The value is copied because later setenv calls may invalidate the pointer from getenv. An
    // empty optional means the variable was unset, which differs from set but empty. Only the
    // name's pointer is kept, so it must outlive the object.
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedVariable() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the same variable a second time.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

class SettingsPathTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so both variables are saved before the body runs
    // and restored after it, even when an assertion ends it early.
    SavedVariable configHome_{"XDG_CONFIG_HOME"};
    SavedVariable home_{"HOME"};
};

TEST_F(SettingsPathTest, AbsoluteConfigHomeWins) {
    setenv("HOME", "/home/h", 1);
    setenv("XDG_CONFIG_HOME", "/cfg/dir", 1);
    EXPECT_EQ(SettingsFilePath(), "/cfg/dir/" + kFile);
    // Trailing slashes are dropped before the file name is joined on.
    setenv("XDG_CONFIG_HOME", "/cfg/dir//", 1);
    EXPECT_EQ(SettingsFilePath(), "/cfg/dir/" + kFile);
}

TEST_F(SettingsPathTest, RelativeOrEmptyConfigHomeFallsBackToHome) {
    setenv("HOME", "/home/h", 1);
    // "~/cfg" is relative as well: nothing expands the tilde, and the text does not start with a
    // slash.
    for (const char* ignored : {"relative/cfg", "", "~/cfg"}) {
        setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(SettingsFilePath(), "/home/h/.config/" + kFile) << '"' << ignored << '"';
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), "/home/h/.config/" + kFile);
    // A home of "/" must not give a double slash.
    setenv("HOME", "/", 1);
    EXPECT_EQ(SettingsFilePath(), "/.config/" + kFile);
}

TEST_F(SettingsPathTest, WithoutHomeThePasswordEntryIsUsed) {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0')
        GTEST_SKIP() << "this user has no password entry with a home";
    // Copied now, since getpwuid returns static storage that a later lookup may overwrite.
    const std::string expected =
        std::string(entry->pw_dir == std::string("/") ? "" : entry->pw_dir) + "/.config/" + kFile;
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(SettingsFilePath(), expected);
    // An empty HOME counts the same as an unset one.
    setenv("HOME", "", 1);
    EXPECT_EQ(SettingsFilePath(), expected);
}

} // namespace
