#pragma once
// A fresh program for each test: its own settings directory, a fixed random seed, a
// recording sound output and a recording error reporter.

#include "Application.h"
#include "RecordingSound.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

struct Report {
    TApplication::TMessageIcon icon;
    QString caption;
    QString text;
};

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file with these lines (joined by "\n").
    void WriteSettings(const std::vector<std::string>& lines);
    std::string ReadSettings() const;
    bool SettingsFileExists() const;
    std::string SettingsPath() const;
    // "[VANTU SKELBIN SCREEN SAVER]", the settings' section line.
    static std::string SectionLine();

    // Starts the program with these arguments: creates FormMain, which runs FormCreate.
    void Start(const std::vector<std::string>& arguments = {});
    // Shows it as the application would after FormCreate.
    void Show();

    std::string configDir_;
    TApplication application_;
    RecordingSoundOutput sound_;
    std::vector<Report> reports_;
    static constexpr uint64_t kSeed = 20261221;
};
