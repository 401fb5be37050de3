/*
 * Tests the choice between X and Wayland from a described environment instead of the real one.
 * Environment wraps the answers set in a Probes into the callbacks that ChooseSession asks, and
 * the counters in Probes tell afterwards which questions were put. The tests go from plain
 * sessions through a Qt platform named by the user to a saver that covers the screen on a
 * compositor's X server. A choice that cannot run carries either a problem or a refusal.
 */
#include "SessionChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first two members are set by position in several tests, as in Probes{true, false}, so their
// order matters.
struct Probes {
    bool x = false;
    bool wayland = false;
    int xAsked = 0;
    int waylandAsked = 0;
    bool xwayland = false;
    std::string compositor = {}; // the socket a search of the runtime directory finds
    int compositorLookedFor = 0;
};

// The callbacks hold probes by reference, so it must outlive the environment returned.
// coversScreen and sessionType keep their defaults; tests that need others set them afterwards.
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
    e.xIsXwayland = [&probes] { return probes.xwayland; };
    e.findCompositor = [&probes] {
        ++probes.compositorLookedFor;
        return probes.compositor;
    };
    return e;
}

// In the third case WAYLAND_DISPLAY is set but nothing answers there, so the choice falls back to
// X. In the last the probe would answer, but no compositor is named, and the session stays on X.
TEST(SessionChoice, AWaylandCompositorThatAnswersMakesAWaylandSession) {
    struct Case {
        const char* name;
        std::string display, waylandDisplay;
        bool xAnswers, waylandAnswers;
        bool canRun, wayland;
        std::string qtPlatform;
    };
    for (const Case& c : {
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

// The compositor would answer if asked; the count of 0 shows that an empty WAYLAND_DISPLAY stops
// the question itself.
TEST(SessionChoice, WithoutWaylandDisplayNoCompositorIsLookedFor) {
    Probes probes{true, true};
    const SessionChoice choice = ChooseSession(Environment(probes, "", ":0", ""));
    EXPECT_FALSE(choice.wayland);
    EXPECT_EQ(probes.waylandAsked, 0);
}

// X is named but would not answer. Once the compositor has answered, the X server is not even
// asked, so a dead one costs nothing.
TEST(SessionChoice, AWaylandSessionDoesNotAskTheXServer) {
    Probes probes{false, true};
    ChooseSession(Environment(probes, "", ":0", "wayland-1"));
    EXPECT_EQ(probes.xAsked, 0);
}

TEST(SessionChoice, NoDisplayIsSaidPlainly) {
    struct Case {
        std::string display, waylandDisplay;
        std::string problem;
    };
    // Nothing answers in any of these cases. The text tells a variable that is not set from one
    // whose display is silent, and has a wording of its own for both unset.
    for (const Case& c : {
             Case{"", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
             Case{":9", "", "DISPLAY=:9 does not answer, WAYLAND_DISPLAY is not set"},
             Case{"", "wayland-5", "DISPLAY is not set, WAYLAND_DISPLAY=wayland-5 does not answer"},
             Case{":9", "wayland-5",
                  "DISPLAY=:9 does not answer, WAYLAND_DISPLAY=wayland-5 does not answer"},
         }) {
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
    // canRun follows the platform the user named, wayland what WAYLAND_DISPLAY leads to, and the
    // two can differ. With "xcb" and no X server the compositor answers, yet Qt could not start:
    // canRun is false and wayland true. With "wayland" and no variable set, Qt can use the default
    // socket, but wayland stays false.
    for (const Case& c : {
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
        // Empty means that there is nothing to set: the user's own choice stands.
        EXPECT_TRUE(choice.qtPlatform.empty()) << c.name;
        // A problem is given exactly when the program cannot run.
        EXPECT_EQ(choice.problem.empty(), c.canRun) << c.name;
    }
}

TEST(SessionChoice, ASaverOverTheScreenOnACompositorsXServerPresentsOnTheCompositorOrNotAtAll) {
    struct Case {
        const char* name;
        // False for the dialog, which may stay on X even where a saver over the screen would be
        // refused.
        bool coversScreen;
        std::string qtPlatform, sessionType, waylandDisplay;
        bool xwayland;
        std::string compositor;
        // what comes of it
        bool canRun, wayland, refused;
        // What the choice names for the program to use. The socket is empty when no search result
        // is taken; the platform is empty when the user named one or the choice is a refusal.
        std::string waylandDisplaySet, qtPlatformSet;
    };
    for (const Case& c : {
             Case{"Xwayland, its compositor found", true, "", "", "", true, "wayland-1", true, true,
                  false, "wayland-1", "wayland;xcb"},
             Case{"the session says Wayland, its compositor found", true, "", "wayland", "", false,
                  "wayland-0", true, true, false, "wayland-0", "wayland;xcb"},
             Case{"Xwayland, no compositor found", true, "", "", "", true, "", false, false, true,
                  "", ""},
             Case{"the session says Wayland, no compositor found", true, "", "wayland", "", false,
                  "", false, false, true, "", ""},
             Case{"the user's xcb on Xwayland: the saver still on the compositor", true, "xcb", "",
                  "", true, "wayland-0", true, true, false, "wayland-0", ""},
             Case{"the user's xcb on Xwayland, no compositor", true, "xcb", "", "", true, "", false,
                  false, true, "", ""},
             Case{"a named compositor gone, Xwayland left, another found", true, "", "",
                  "wayland-0", true, "wayland-1", true, true, false, "wayland-1", "wayland;xcb"},
             Case{"a plain X server", true, "", "x11", "", false, "wayland-0", true, false, false,
                  "", "xcb"},
             Case{"the dialog on Xwayland stays on X", false, "", "wayland", "", true, "wayland-0",
                  true, false, false, "", "xcb"},
         }) {
        // X always answers and a compositor named in WAYLAND_DISPLAY never does. The outcome
        // therefore rests on coversScreen, the session type, the Xwayland probe and what the
        // search finds.
        Probes probes{
            .x = true, .wayland = false, .xwayland = c.xwayland, .compositor = c.compositor};
        SessionEnvironment e = Environment(probes, c.qtPlatform, ":1", c.waylandDisplay);
        e.coversScreen = c.coversScreen;
        e.sessionType = c.sessionType;
        const SessionChoice choice = ChooseSession(e);
        EXPECT_EQ(choice.canRun, c.canRun) << c.name;
        EXPECT_EQ(choice.wayland, c.wayland) << c.name;
        // A refusal is told apart from a problem: the X server does answer, so problem stays empty
        // even where canRun is false.
        EXPECT_EQ(!choice.refusal.empty(), c.refused) << c.name << ": " << choice.refusal;
        EXPECT_EQ(choice.waylandDisplay, c.waylandDisplaySet) << c.name;
        EXPECT_EQ(choice.qtPlatform, c.qtPlatformSet) << c.name;
        EXPECT_TRUE(choice.problem.empty()) << c.name;
    }
}

TEST(SessionChoice, EachReasonForRefusingTheCompositorsXServerIsSaid) {
    struct Case {
        std::string sessionType;
        bool xwayland;
        std::string said;
    };
    for (const Case& c : {
             Case{"", true, "DISPLAY=:1 is Xwayland"},
             Case{"wayland", false, "the session is a Wayland one (XDG_SESSION_TYPE=wayland)"},
         }) {
        // The compositor is left empty, so the search finds none and the choice has to be a
        // refusal.
        Probes probes{.x = true, .xwayland = c.xwayland};
        SessionEnvironment e = Environment(probes, "", ":1", "");
        e.coversScreen = true;
        e.sessionType = c.sessionType;
        const SessionChoice choice = ChooseSession(e);
        // rfind from position 0 can match only at the very start, so this checks that the refusal
        // begins with the reason.
        EXPECT_EQ(choice.refusal.rfind(c.said, 0), 0u) << choice.refusal;
        EXPECT_NE(choice.refusal.find("XDG_RUNTIME_DIR"), std::string::npos) << choice.refusal;
    }
}

TEST(SessionChoice, ACompositorNamedAndAnsweringIsNotLookedForAgain) {
    // The search would give wayland-7, a name other than the one set, so a needless search would
    // show in the result as well as in the count.
    Probes probes{.x = true, .wayland = true, .xwayland = true, .compositor = "wayland-7"};
    SessionEnvironment e = Environment(probes, "", ":1", "wayland-0");
    e.coversScreen = true;
    const SessionChoice choice = ChooseSession(e);
    EXPECT_TRUE(choice.wayland);
    // Empty because WAYLAND_DISPLAY already names the compositor that answered.
    EXPECT_TRUE(choice.waylandDisplay.empty());
    EXPECT_EQ(probes.compositorLookedFor, 0);
}

} // namespace
