#pragma once
// A fresh program for a test or a benchmark: its own settings directory, a fixed random seed,
// a recording sound output, a recording error reporter and the application object, with the
// program-wide state as at program start. Everything it replaces comes back when it goes out
// of scope. One session at a time (the program's state is program-wide).

#include "Application.h"
#include "Random.h"
#include "RecordingSound.h"
#include "SoundFunction.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Report {
    TApplication::TMessageIcon icon;
    QString caption;
    QString text;
};

class ProgramSession {
public:
    // Every session draws the same random numbers.
    static constexpr uint64_t kSeed = 20261221;

    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Empty when the session is ready; otherwise what went wrong in setting it up.
    const std::string& Error() const { return error_; }

    // The settings directory (XDG_CONFIG_HOME while the session lasts) and the file in it.
    const std::string& ConfigDir() const { return configDir_; }
    std::string SettingsPath() const;
    // "[VANTU SKELBIN SCREEN SAVER]", the settings' section line.
    static std::string SectionLine();
    // Writes the settings file with these lines, each ended by "\n".
    bool WriteSettings(const std::vector<std::string>& lines) const;
    std::string ReadSettings() const;
    bool SettingsFileExists() const;

    // Starts the program with these arguments: creates FormMain, which runs FormCreate.
    void Start(const std::vector<std::string>& arguments = {});
    // Ends the program started, if any, and makes everything fresh for the next start: the
    // settings directory empty, the state, recordings and application object as new.
    void Restart();

    TApplication& App() { return application_; }
    RecordingSoundOutput& Sound() { return sound_; }
    std::vector<Report>& Reports() { return reports_; }
    const std::vector<Report>& Reports() const { return reports_; }

private:
    std::string error_;
    std::string configDir_;
    std::optional<std::string> savedConfigHome_;
    TApplication application_;
    RecordingSoundOutput sound_;
    std::vector<Report> reports_;
    THook<std::optional<uint64_t>>::Replacement seed_;
    THook<SoundOutput*>::Replacement soundOutput_;
    THook<TApplication::MessageSink>::Replacement messageBox_;
};
