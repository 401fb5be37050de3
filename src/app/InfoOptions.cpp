/*
 * Recognises the options that print and end the program, builds their texts and writes them out.
 * main asks InfoOptionOf first and, for anything but None, returns PrintInfo's result as the exit
 * code. PrintInfo looks up the settings path and hands it to UsageText, which itself reads neither
 * files nor environment.
 */
#include "InfoOptions.h"

#include "AfterIdleOption.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "SettingsPath.h"

#include <cerrno>
#include <cstring>

TInfoOption InfoOptionOf(std::string_view firstArgument) {
    // The comparison is exact: "--HELP" gives None, and main goes on to the other modes.
    if (firstArgument == "--help")
        return TInfoOption::Help;
    if (firstArgument == "--version")
        return TInfoOption::Version;
    return TInfoOption::None;
}

std::string VersionText() {
    return std::string(kProgramName) + " " + kProgramVersion;
}

std::string UsageText(const std::string& settingsFile) {
    const std::string name = kProgramName;
    const std::string file = settings::kFileName;
    const std::string afterIdle = kAfterIdleOption;
    std::string text;
    text += "Usage: " + name + " [/s | /c | " + afterIdle + " SECONDS | --help | --version]\n";
    text += std::string(kProgramTitle) + " " + kProgramVersion +
            ": a box that turns and drifts on a black screen.\n\n";
    text += "  /s         the saver: the screen goes black and the box drifts; any key but\n"
            "             Tab, a click or a mouse movement ends it\n";
    text += "  /c         the settings dialog: speed, and the start, bounce and end sounds\n";
    text += "  (nothing)  the same dialog, with the box turning in its corner\n";
    // The limits come from the option's own constants, so a change to them shows here.
    text += "  " + afterIdle +
            " SECONDS\n"
            "             after SECONDS (" +
            std::to_string(kMinIdleSeconds) + " to " + std::to_string(kMaxIdleSeconds) +
            ") without input, run the saver (/s),\n"
            "             after each idle period; none while an application inhibits it\n";
    text += "  --help     this text\n";
    text += "  --version  the version\n";
    text += "Only the first argument counts, in either case (/S is /s).\n\n";
    text += "Settings: " +
            (settingsFile.empty() ? std::string("none (no home directory to keep them in)")
                                  : settingsFile) +
            "\n  ($XDG_CONFIG_HOME/" + file + ", else ~/.config/" + file +
            "),\n  written only by \"Save & Close\".\n\n";
    // The sample delays agree at ten minutes: 600 is in seconds, while xautolock's 10 is in
    // minutes. Change them together.
    text += "Starting it after idle time, from the session's start-up file:\n";
    text += "  " + name + " " + afterIdle + " 600 &    (GNOME, any Wayland desktop, X)\n";
    text += "  xautolock -time 10 -locker \"" + name + " /s\" &\n";
    text += "  xset s 600 && xss-lock -- " + name + " /s &\n";
    text +=
        "  xscreensaver: \"Skelbin\"  " + name + " /s  \\n\\  in programs: of ~/.xscreensaver\n";
    return text;
}

int PrintInfo(TInfoOption option, std::FILE* out, std::FILE* err) {
    // UsageText ends its own last line; VersionText does not, so the newline is added here.
    const std::string text =
        option == TInfoOption::Help ? UsageText(SettingsFilePath()) : VersionText() + "\n";
    // Cleared so that an old error is not reported as this one. fputs may only fill the buffer, so
    // a full disk can first show in fflush, and both must succeed.
    errno = 0;
    const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
    if (written)
        return 0;
    const int error = errno;
    std::fprintf(err, "%s: cannot write to standard output: %s\n", kProgramName,
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}
