/*
 * Checks how ChooseSession settles on Wayland or X from the environment and from whether the
 * display servers answer. Environment fills a SessionEnvironment with the variables and two
 * callbacks that reply from a Probes and count the calls. The tests then compare the choice, the
 * platform list meant for Qt and the problem text, and in two cases which server was asked.
 */
#include "SessionChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two answers come first because the tests fill them by position, as in Probes{x, wayland};
// the counters then start at zero.
struct Probes {
    bool x = false;
    bool wayland = false;
    int xAsked = 0;
    int waylandAsked = 0;
};

// The callbacks hold a reference to probes, so it has to outlive the returned environment. An
// empty string stands for a variable that is not set.
SessionEnvironment Environment(Probes& probes, std::string qtPlatform, std::string display,
                               std::string waylandDisplay) {
    SessionEnvironment e;
    e.qtPlatform = std::move(qtPlatform);
    e.display = std::move(display);
    e.waylandDisplay = std::move(waylandDisplay);
    e.xAnswers = [&probes] {
        ++probes.xAsked;
        return probes.x;
    };
    e.waylandAnswers = [&probes] {
        ++probes.waylandAsked;
        return probes.wayland;
    };
    return e;
}

TEST(SessionChoice, AWaylandCompositorThatAnswersMakesAWaylandSession) {
    struct Case {
        const char* name;
        std::string display, waylandDisplay;
        bool xAnswers, waylandAnswers;
        bool canRun, wayland;
        std::string qtPlatform;
    };
    for (const Case& c : {
             // Wayland wins when both answer, with xcb kept second in the list for Qt to fall back
             // on. A WAYLAND_DISPLAY whose compositor is silent falls through to X. In the last
             // case a compositor would answer, but without the variable the session stays on X.
             Case{"Wayland with XWayland", ":0", "wayland-0", true, true, true, true,
                  "wayland;xcb"},
             Case{"Wayland alone", "", "wayland-0", false, true, true, true, "wayland;xcb"},
             Case{"a compositor gone, its X server left", ":0", "wayland-0", true, false, true,
                  false, "xcb"},
             Case{"X alone", ":0", "", true, true, true, false, "xcb"},
         }) {
        Probes probes{c.xAnswers, c.waylandAnswers};
        const SessionChoice choice =
            ChooseSession(Environment(probes, "", c.display, c.waylandDisplay));
        EXPECT_EQ(choice.canRun, c.canRun) << c.name;
        EXPECT_EQ(choice.wayland, c.wayland) << c.name;
        EXPECT_EQ(choice.qtPlatform, c.qtPlatform) << c.name;
        EXPECT_TRUE(choice.problem.empty()) << c.name;
    }
}

TEST(SessionChoice, WithoutWaylandDisplayNoCompositorIsLookedFor) {
    // Both servers would answer, so only the empty WAYLAND_DISPLAY can keep the count at zero.
    Probes probes{true, true};
    const SessionChoice choice = ChooseSession(Environment(probes, "", ":0", ""));
    EXPECT_FALSE(choice.wayland);
    EXPECT_EQ(probes.waylandAsked, 0);
}

TEST(SessionChoice, AWaylandSessionDoesNotAskTheXServer) {
    Probes probes{false, true};
    // The choice itself is dropped; only the count of X probes matters here.
    ChooseSession(Environment(probes, "", ":0", "wayland-1"));
    EXPECT_EQ(probes.xAsked, 0);
}

TEST(SessionChoice, NoDisplayIsSaidPlainly) {
    struct Case {
        std::string display, waylandDisplay;
        std::string problem;
    };
    for (const Case& c : {
             Case{"", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
             Case{":9", "", "DISPLAY=:9 does not answer, WAYLAND_DISPLAY is not set"},
             Case{"", "wayland-5", "DISPLAY is not set, WAYLAND_DISPLAY=wayland-5 does not answer"},
             Case{":9", "wayland-5",
                  "DISPLAY=:9 does not answer, WAYLAND_DISPLAY=wayland-5 does not answer"},
         }) {
        // Left at its defaults, neither server answers.
        Probes probes;
        const SessionChoice choice =
            ChooseSession(Environment(probes, "", c.display, c.waylandDisplay));
        EXPECT_FALSE(choice.canRun);
        EXPECT_EQ(choice.problem, c.problem);
        EXPECT_TRUE(choice.qtPlatform.empty());
    }
}

TEST(SessionChoice, TheUsersQtPlatformIsLeftToQtAndChecked) {
    struct Case {
        const char* name;
        std::string qtPlatform, display, waylandDisplay;
        bool xAnswers, waylandAnswers;
        bool canRun, wayland;
    };
    for (const Case& c : {
             // canRun and wayland are decided separately: xcb without an X server cannot run, yet
             // the session is still a Wayland one. Naming wayland with WAYLAND_DISPLAY unset can
             // run, since the client library then tries its default socket, but it does not make
             // the session a Wayland one.
             Case{"xcb in a Wayland session: the saver still on Wayland", "xcb", ":0", "wayland-0",
                  true, true, true, true},
             Case{"xcb without an X server", "xcb", "", "wayland-0", false, true, false, true},
             Case{"offscreen needs no display", "offscreen", "", "", false, false, true, false},
             Case{"wayland with the default socket", "wayland", "", "", false, true, true, false},
             Case{"a list: the first that can run", "wayland;xcb", ":0", "", true, false, true,
                  false},
             Case{"a list of none that can", "wayland-egl;xcb", "", "", false, false, false, false},
         }) {
        Probes probes{c.xAnswers, c.waylandAnswers};
        const SessionChoice choice =
            ChooseSession(Environment(probes, c.qtPlatform, c.display, c.waylandDisplay));
        EXPECT_EQ(choice.canRun, c.canRun) << c.name;
        EXPECT_EQ(choice.wayland, c.wayland) << c.name;
        // The user's own setting already reaches Qt, so no replacement is offered, not even when
        // it cannot run.
        EXPECT_TRUE(choice.qtPlatform.empty()) << c.name;
        EXPECT_EQ(choice.problem.empty(), c.canRun) << c.name;
    }
}

} // namespace
