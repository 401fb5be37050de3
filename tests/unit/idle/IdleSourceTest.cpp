/*
 * Checks ChooseIdleSource, which picks one source of the user's idle time from a set of facts
 * about the session, or none with a line saying why. Gnome, Wayland and X build the facts of whole
 * sessions, and With changes a few of them for a special case. The first test compares the source
 * chosen for each session, the second the words of the line when there is none.
 */
#include "IdleSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The facts of the sessions users have, by what each offers.
IdleFacts Gnome(const char* type) {
    IdleFacts f;
    f.sessionType = type;
    f.currentDesktop = "GNOME";
    f.mutterIdleMonitor = true;
    // On X the Wayland facts keep their defaults. Under Wayland the compositor answers, but
    // neither idle protocol is set, so mutter's monitor is what the choice has to find.
    if (std::string(type) == "wayland") {
        f.waylandDisplay = "wayland-0";
        f.waylandAnswers = true;
    }
    f.display = ":0"; // Xwayland under Wayland
    f.xAnswers = f.xScreenSaver = true;
    return f;
}

// The X facts are all good here on purpose: a choice that wrongly fell back to Xwayland would come
// out as XScreenSaver, where the rows without a usable protocol expect None.
IdleFacts Wayland(bool ext, bool kde) {
    IdleFacts f;
    f.sessionType = "wayland";
    f.waylandDisplay = "wayland-1";
    f.waylandAnswers = true;
    f.extIdleNotify = ext;
    f.kdeIdle = kde;
    f.display = ":1"; // Xwayland
    f.xAnswers = f.xScreenSaver = true;
    return f;
}

IdleFacts X(const char* desktop) {
    IdleFacts f;
    f.sessionType = "x11";
    f.currentDesktop = desktop;
    f.display = ":0";
    f.xAnswers = f.xScreenSaver = true;
    return f;
}

// Works on its own copy of the facts and returns it, so a row can change a session inside its
// initializer without touching another row.
template <class F> IdleFacts With(IdleFacts f, F change) {
    change(f);
    return f;
}

TEST(IdleSource, EachSessionTakesItsIdleTimeFromWhereItsInputIsSeen) {
    struct Case {
        const char* name;
        IdleFacts facts;
        TIdleSource source;
    };
    // The rows fix an order. A desktop list with GNOME in it puts mutter before the X extension;
    // without that name mutter is taken after the other sources have failed, as the
    // GNOME-Flashback row shows by getting XScreenSaver although mutter is on the bus. On Wayland
    // the ext protocol comes before KDE's. A session counts as Wayland by its type or by a
    // compositor that answers, and X is then not asked.
    for (const Case& c : {
             Case{"GNOME on Wayland", Gnome("wayland"), TIdleSource::MutterIdleMonitor},
             Case{"GNOME on X: its inhibitors go with mutter's idle time", Gnome("x11"),
                  TIdleSource::MutterIdleMonitor},
             Case{"Ubuntu's GNOME",
                  With(Gnome("wayland"), [](IdleFacts& f) { f.currentDesktop = "ubuntu:GNOME"; }),
                  TIdleSource::MutterIdleMonitor},
             Case{"mutter without the desktop's name, no protocol",
                  With(Gnome("wayland"), [](IdleFacts& f) { f.currentDesktop.clear(); }),
                  TIdleSource::MutterIdleMonitor},
             Case{"GNOME's desktop named, mutter not on the bus: Xwayland is not asked",
                  With(Gnome("wayland"), [](IdleFacts& f) { f.mutterIdleMonitor = false; }),
                  TIdleSource::None},
             Case{"a desktop named GNOME-Flashback alone is not GNOME's shell",
                  With(X("GNOME-Flashback"), [](IdleFacts& f) { f.mutterIdleMonitor = true; }),
                  TIdleSource::XScreenSaver},
             Case{"a compositor with ext-idle-notify", Wayland(true, false),
                  TIdleSource::ExtIdleNotify},
             Case{"kwin 5.27, both protocols: the standard one", Wayland(true, true),
                  TIdleSource::ExtIdleNotify},
             Case{"sway 1.7, KDE's protocol", Wayland(false, true), TIdleSource::KdeIdle},
             Case{"weston: no protocol, Xwayland is not asked", Wayland(false, false),
                  TIdleSource::None},
             Case{"a session type of wayland whose compositor does not answer",
                  With(Wayland(true, true), [](IdleFacts& f) { f.waylandAnswers = false; }),
                  TIdleSource::None},
             Case{"a compositor that answers, no session type set",
                  With(Wayland(false, true), [](IdleFacts& f) { f.sessionType.clear(); }),
                  TIdleSource::KdeIdle},
             Case{"Xfce on X", X("XFCE"), TIdleSource::XScreenSaver},
             Case{"a bare X server, nothing set",
                  With(X(""), [](IdleFacts& f) { f.sessionType.clear(); }),
                  TIdleSource::XScreenSaver},
             Case{"X without the extension",
                  With(X("XFCE"), [](IdleFacts& f) { f.xScreenSaver = false; }), TIdleSource::None},
             Case{"X without the extension, mutter on the bus",
                  With(X("XFCE"),
                       [](IdleFacts& f) {
                           // Without the extension alone the row above gives None. Adding mutter
                           // turns that into MutterIdleMonitor, though the desktop is XFCE, so
                           // mutter serves here as the last resort.
                           f.xScreenSaver = false;
                           f.mutterIdleMonitor = true;
                       }),
                  TIdleSource::MutterIdleMonitor},
             Case{"nothing at all", IdleFacts{}, TIdleSource::None},
         }) {
        const IdleSourceChoice choice = ChooseIdleSource(c.facts);
        EXPECT_EQ(choice.source, c.source) << c.name;
        // The problem is empty exactly when a source was found, so a caller may go by either.
        EXPECT_EQ(choice.problem.empty(), c.source != TIdleSource::None)
            << c.name << ": " << choice.problem;
    }
}

TEST(IdleSource, WithoutASourceTheLineSaysWhatIsMissing) {
    struct Case {
        const char* name;
        IdleFacts facts;
        const char* says;
    };
    // Each row takes away one thing the session needs, and the line must name that thing, with the
    // display's value where one is set but doesn't answer.
    for (const Case& c : {
             Case{"no display", IdleFacts{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
             Case{"X gone", With(X(""), [](IdleFacts& f) { f.xAnswers = false; }),
                  "DISPLAY=:0 does not answer"},
             Case{"no extension", With(X(""), [](IdleFacts& f) { f.xScreenSaver = false; }),
                  "no MIT-SCREEN-SAVER extension"},
             Case{"no protocol", Wayland(false, false), "offers no idle protocol"},
             Case{"compositor gone",
                  With(Wayland(true, false), [](IdleFacts& f) { f.waylandAnswers = false; }),
                  "WAYLAND_DISPLAY=wayland-1 does not answer"},
             Case{"type wayland, no socket named",
                  With(Wayland(true, false),
                       [](IdleFacts& f) {
                           // The session type is still wayland and DISPLAY is still :1, so the
                           // line must speak of the missing WAYLAND_DISPLAY and not of X.
                           f.waylandAnswers = false;
                           f.waylandDisplay.clear();
                       }),
                  "WAYLAND_DISPLAY is not set"},
         }) {
        const IdleSourceChoice choice = ChooseIdleSource(c.facts);
        EXPECT_EQ(choice.source, TIdleSource::None) << c.name;
        // Looks for a part of the line, so the wording around it can change without breaking the
        // test.
        EXPECT_NE(choice.problem.find(c.says), std::string::npos)
            << c.name << ": " << choice.problem;
    }
}

} // namespace
