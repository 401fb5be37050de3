/*
 * Sets up and tears down the surroundings the program runs in, so that each start sees a known
 * state. The constructor points XDG_CONFIG_HOME at a new temporary directory and installs the
 * hooks, Start sets the command line and creates the form, and the settings methods work on the
 * file in that directory. Restart returns to a fresh state within the same session, and the
 * destructor puts the environment back.
 */
#include "ProgramSession.h"

#include "CommandLine.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "TempDirectory.h"
#include "Unit1.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr char kConfigHome[] = "XDG_CONFIG_HOME";

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

ProgramSession::ProgramSession()
    : configDir_(MakeTempDirectory("vantusav-session")), savedConfigHome_(Environment(kConfigHome)),
      seed_(RandomizeSeedHook.Replace(kSeed)), soundOutput_(SoundOutputHook.Replace(&sound_)),
      messageBox_(TApplication::MessageBoxHook.Replace(
          [this](TApplication::TMessageIcon icon, const QString& caption, const QString& text) {
              reports_.push_back({icon, caption, text});
          })) {
    if (configDir_.empty()) {
        error_ = "cannot make a settings directory";
        // Neither the environment nor Application has been touched yet; the caller has to look at
        // Error() before Start.
        return;
    }
    setenv(kConfigHome, configDir_.c_str(), 1);
    Unit1::ResetProgramState();
    application_.Title = QString::fromLatin1(kProgramTitle);
    Application = &application_;
}

void ProgramSession::Restart() {
    // The form goes first, while the application object and the recordings it may use are still
    // intact.
    delete FormMain;
    FormMain = nullptr;
    Unit1::ResetProgramState();
    // Assigned in place, as application_ is below: the sound hook and Application hold these
    // objects' addresses, which stay valid.
    sound_ = RecordingSoundOutput();
    reports_.clear();
    application_ = TApplication();
    application_.Title = QString::fromLatin1(kProgramTitle);
    std::error_code ignored;
    // Only the contents go, since XDG_CONFIG_HOME still names the directory itself.
    for (const auto& entry : std::filesystem::directory_iterator(configDir_, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

ProgramSession::~ProgramSession() {
    delete FormMain;
    FormMain = nullptr;
    Application = nullptr;
    Unit1::ResetProgramState();
    // No saved value means the variable was unset, which differs from set but empty.
    if (savedConfigHome_)
        setenv(kConfigHome, savedConfigHome_->c_str(), 1);
    else
        unsetenv(kConfigHome);
    if (!configDir_.empty()) {
        std::error_code ignored; // a left-over temporary directory is no reason to fail
        std::filesystem::remove_all(configDir_, ignored);
    }
}

std::string ProgramSession::SettingsPath() const {
    return configDir_ + "/" + settings::kFileName;
}

std::string ProgramSession::SectionLine() {
    return std::string("[") + settings::kSection + "]";
}

bool ProgramSession::WriteSettings(const std::vector<std::string>& lines) const {
    std::ofstream out(SettingsPath(), std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\n";
    // Flushed here so that a failed write shows in the result.
    return static_cast<bool>(out.flush());
}

std::string ProgramSession::ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProgramSession::SettingsFileExists() const {
    return std::filesystem::exists(SettingsPath());
}

void ProgramSession::Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> commandLine{kProgramName};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    // Has to precede CreateForm, which already runs FormCreate.
    SetCommandLine(commandLine);
    application_.CreateForm(FormMain);
}
