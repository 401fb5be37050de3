// The X display the program takes: Qt's option -display on the command line, else DISPLAY.
#include "DisplaySession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// DISPLAY set for the test, and put back as it was.
class DisplayVariable {
public:
    // A null value unsets DISPLAY. The old value is copied first, because setenv may invalidate
    // the pointer that getenv gave.
    explicit DisplayVariable(const char* value) {
        if (const char* was = std::getenv("DISPLAY"))
            was_ = was;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    // An empty was_ means the variable was not set, which differs from being set to an empty
    // string.
    ~DisplayVariable() {
        if (was_)
            setenv("DISPLAY", was_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> was_;
};

TEST(NamedXDisplay, TheCommandLineBeforeTheEnvironment) {
    struct Case {
        std::vector<std::string> arguments;
        const char* display;
        std::string expected;
    };
    const Case cases[] = {
        {{"vantusav", "/s"}, ":3", ":3"},
        {{"vantusav", "/s", "-display", ":7"}, ":3", ":7"},
        {{"vantusav", "/s", "--display", ":7"}, ":3", ":7"},
        {{"vantusav", "-display", "host:1.0", "/s"}, nullptr, "host:1.0"},
        {{"vantusav", "/s", "-display"}, ":3", ":3"}, // an option without its value
        {{"vantusav", "/s", "-displays", ":7"}, ":3", ":3"},
        {{"vantusav", "/s"}, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the DISPLAY the test was run
        // with.
        const DisplayVariable display(c.display);
        std::vector<char*> argv;
        // argv only points into the strings of the case, which outlive it.
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // As in main, a null follows the last argument and is not counted. With "-display" last,
        // it stands where the value would be.
        argv.push_back(nullptr);
        EXPECT_EQ(NamedXDisplay(static_cast<int>(c.arguments.size()), argv.data()), c.expected)
            << c.arguments.back() << " with DISPLAY=" << (c.display ? c.display : "(unset)");
    }
}

} // namespace
