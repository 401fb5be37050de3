// The saver's surface against a fake compositor: where there is no layer shell (and no way for
// the saver to take the top back), its full-screen window no longer the active one ends the
// saver, though the keyboard stays with it, as the next key could go to whichever window took
// the top; and each refusal of the compositor's side says why.

#include "FakeCompositor.h"
#include "SaverSurface.h"
#include "WaylandClient.h"
#include "WaylandSaverSurface.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <wayland-client-core.h>

#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 3000;
// Long enough for the compositor's answer and the saver's check after it; a test that expects
// nothing waits this long.
constexpr int kNothingMs = 500;

struct Ends : SaverSurfaceClient {
    void SurfaceAreaChanged(QSize, std::span<const QRect>) override {}
    void SurfaceKey(int, TShiftState, bool) override {}
    void SurfacePress(TMouseButton, TShiftState, QPoint) override {}
    void SurfaceMove(TShiftState, QPoint) override {}
    void SurfaceLost() override { lost = true; }
    void SurfaceCloseAsked() override { closeAsked = true; }
    void SurfaceInputLost() override { inputLost = true; }
    bool lost = false, closeAsked = false, inputLost = false;
};

template <class Done> bool RunUntil(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(WaylandFallbackTest, LosingActivatedEndsTheSaverEvenWithTheKeyboardKept) {
    const struct {
        const char* name;
        bool activated; // in the configure that follows the keyboard's entry
        bool ends;
    } cases[] = {
        {"configured again, still the active window", true, false},
        {"no longer the active window, the keyboard kept", false, true},
    };
    for (const auto& c : cases) {
        FakeCompositor compositor;
        Ends client;
        std::string refusal;
        auto surface =
            WaylandSaverSurface::Create(wl_display_connect_to_fd(compositor.TakeClientFd()),
                                        nullptr, "test", {}, client, refusal);
        ASSERT_TRUE(surface) << c.name << ": " << refusal;
        surface->Show();
        ASSERT_TRUE(RunUntil([&] { return compositor.KeyboardEntered(); }, kWaitMs)) << c.name;
        RunUntil([] { return false; }, kNothingMs); // the keyboard's entry heard
        ASSERT_FALSE(client.inputLost) << c.name;
        compositor.Configure(c.activated);
        RunUntil([&] { return client.inputLost; }, c.ends ? kWaitMs : kNothingMs);
        EXPECT_EQ(client.inputLost, c.ends) << c.name;
        EXPECT_FALSE(client.lost) << c.name;
        surface.reset();
    }
}

// Each reason the compositor's side refuses the saver's surface says which it was.
TEST(WaylandFallbackTest, EachRefusalSaysWhy) {
    const struct {
        const char* name;
        FakeCompositor::Offers offers;
        const char* says;
    } cases[] = {
        {"no shell", {.shell = false}, "offers no way to cover an output"},
        {"no output", {.output = false}, "no output of the Wayland compositor has a size"},
    };
    for (const auto& c : cases) {
        FakeCompositor compositor(c.offers);
        Ends client;
        std::string refusal;
        EXPECT_FALSE(
            WaylandSaverSurface::Create(wl_display_connect_to_fd(compositor.TakeClientFd()),
                                        nullptr, "test", {}, client, refusal))
            << c.name;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << c.name << ": " << refusal;
    }
    {
        // A compositor's end closed before the saver asks it anything.
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        close(fds[0]);
        Ends client;
        std::string refusal;
        EXPECT_FALSE(WaylandSaverSurface::Create(wl_display_connect_to_fd(fds[1]), nullptr, "test",
                                                 {}, client, refusal));
        EXPECT_NE(refusal.find("did not answer"), std::string::npos) << refusal;
    }
    // No compositor at all: the name to connect to names nothing.
    const char* before = std::getenv("WAYLAND_DISPLAY");
    const std::string kept = before ? before : "";
    setenv("WAYLAND_DISPLAY", "/nonexistent/vantusav-test-wayland", 1);
    Ends client;
    std::string refusal;
    EXPECT_FALSE(WaylandSaverSurface::Create(nullptr, nullptr, "test", {}, client, refusal));
    EXPECT_NE(refusal.find("no Wayland compositor to connect to"), std::string::npos) << refusal;
    if (before)
        setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
    else
        unsetenv("WAYLAND_DISPLAY");
}
