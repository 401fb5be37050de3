#include "SaverSession.h"

#include "CommandLine.h"
#include "ProgramInfo.h"
#include "Random.h"
#include "SoundFunction.h"
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr uint64_t kSeed = 20261221; // every session draws the same velocities
constexpr int kExposeTimeoutMs = 5000;

} // namespace

SaverSession::SaverSession(int speed) {
    char pattern[] = "/tmp/vantusav-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error_ = "cannot make a settings directory";
        return;
    }
    configDir_ = pattern;
    setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
    if (!WriteSettings(speed)) {
        error_ = "cannot write the settings file";
        return;
    }

    Unit1::ResetProgramState();
    FixRandomizeSeed(kSeed);
    SetSoundOutput(&sound_);
    application_.Title = QString::fromLatin1(kProgramTitle);
    application_.SetMessageSink(
        [this](TApplication::TMessageIcon, const QString&, const QString& text) {
            if (firstReport_.isEmpty())
                firstReport_ = text;
        });
    Application = &application_;

    SetCommandLine(std::vector<std::string>{"vantusav", "/s"});
    application_.CreateForm(FormMain);
    if (!firstReport_.isEmpty()) {
        error_ = "start-up failed: " + firstReport_.toStdString();
        return;
    }
    FormMain->ShowMain();
    if (!WaitUntilExposed()) {
        error_ = "the saver's window was never exposed";
        return;
    }
    // Ticks come from the benchmark only: each one restarts the 200 ms period, so the
    // timer itself does not fire while ticks follow each other.
    FormMain->Timer1->SetEnabled(false);
    FormMain->Timer1->SetEnabled(true);
}

SaverSession::~SaverSession() {
    delete FormMain;
    FormMain = nullptr;
    Application = nullptr;
    SetSoundOutput(nullptr);
    UnfixRandomizeSeed();
    if (!configDir_.empty()) {
        std::error_code ignored; // a left-over temporary directory is no reason to fail
        std::filesystem::remove_all(configDir_, ignored);
    }
}

bool SaverSession::WriteSettings(int speed) {
    std::ofstream out(configDir_ + "/ZELBRANT.INI", std::ios::binary);
    out << "[VANTU SKELBIN SCREEN SAVER]\nSpeed=" << speed << "\n";
    return static_cast<bool>(out.flush());
}

bool SaverSession::WaitUntilExposed() {
    const QDeadlineTimer deadline(kExposeTimeoutMs);
    while (!deadline.hasExpired()) {
        QApplication::processEvents();
        const QWindow* window = FormMain->windowHandle();
        if (window && window->isExposed())
            return true;
    }
    return false;
}

void SaverSession::Tick() {
    Application->Guard(FormMain->Timer1->OnTimer);
}

void SaverSession::ProcessEvents() {
    QApplication::processEvents();
}
