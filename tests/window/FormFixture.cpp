#include "FormFixture.h"

#include "CommandLine.h"
#include "ProgramInfo.h"
#include "Random.h"
#include "Settings.h"
#include "SoundFunction.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void FormFixture::SetUp() {
    char pattern[] = "/tmp/vantusav-window-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    configDir_ = pattern;
    setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
    Unit1::ResetProgramState();
    FixRandomizeSeed(kSeed);
    sound_.Clear();
    reports_.clear();
    SetSoundOutput(&sound_);
    application_.Title = QString::fromLatin1(kProgramTitle);
    application_.SetMessageSink(
        [this](TApplication::TMessageIcon icon, const QString& caption, const QString& text) {
            reports_.push_back({icon, caption, text});
        });
    Application = &application_;
}

void FormFixture::TearDown() {
    delete FormMain;
    FormMain = nullptr;
    Application = nullptr;
    SetSoundOutput(nullptr);
    UnfixRandomizeSeed();
    std::filesystem::remove_all(configDir_);
}

std::string FormFixture::SettingsPath() const {
    return configDir_ + "/" + settings::kFileName;
}

std::string FormFixture::SectionLine() {
    return std::string("[") + settings::kSection + "]";
}

void FormFixture::WriteSettings(const std::vector<std::string>& lines) {
    std::ofstream out(SettingsPath(), std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\n";
}

std::string FormFixture::ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FormFixture::SettingsFileExists() const {
    return std::filesystem::exists(SettingsPath());
}

void FormFixture::Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> commandLine{"vantusav"};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    SetCommandLine(commandLine);
    application_.CreateForm(FormMain);
}

void FormFixture::Show() {
    FormMain->ShowMain();
    QApplication::processEvents();
}
