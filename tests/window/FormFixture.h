#pragma once
// A fresh program for each test (see ProgramSession), with the names the tests use for it.

#include "ProgramSession.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(session_.Error(), ""); }

    void WriteSettings(const std::vector<std::string>& lines) {
        ASSERT_TRUE(session_.WriteSettings(lines));
    }
    std::string ReadSettings() const { return session_.ReadSettings(); }
    bool SettingsFileExists() const { return session_.SettingsFileExists(); }
    std::string SettingsPath() const { return session_.SettingsPath(); }
    static std::string SectionLine() { return ProgramSession::SectionLine(); }

    // Starts the program with these arguments: creates FormMain, which runs FormCreate.
    void Start(const std::vector<std::string>& arguments = {}) { session_.Start(arguments); }
    // Shows it as the application would after FormCreate.
    void Show();
    // A fresh program for the next case of a test.
    void Restart() { session_.Restart(); }

    static constexpr uint64_t kSeed = ProgramSession::kSeed;

    ProgramSession session_;
    const std::string& configDir_ = session_.ConfigDir();
    TApplication& application_ = session_.App();
    RecordingSoundOutput& sound_ = session_.Sound();
    std::vector<Report>& reports_ = session_.Reports();
};
