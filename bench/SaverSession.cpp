/*
 * Brings the program up in its saver mode and runs its timer ticks, either directly or through
 * Qt's event loop. The constructor writes the settings, installs the X connection if one is
 * wanted, starts the program, shows the form and gets it drawn or exposed. It returns at the first
 * failure with error_ set, so ticks may be run only while Error() is empty.
 */
#include "SaverSession.h"

#include "Application.h"
#include "DisplayBackEnd.h"
#include "Unit1.h"
#include "X11Connection.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kExposeTimeoutMs = 5000;

} // namespace

SaverSession::SaverSession(int speed, const std::string& xDisplay) {
    if (!session_.Error().empty()) {
        error_ = session_.Error();
        return;
    }
    if (!session_.WriteSettings(
            {ProgramSession::SectionLine(), std::string("Speed=") + std::to_string(speed)})) {
        error_ = "cannot write the settings file";
        return;
    }
    if (!xDisplay.empty()) {
        auto own = std::make_unique<X11OwnConnection>(xDisplay);
        if (!own->Connected()) {
            error_ = "cannot connect to the X server " + xDisplay;
            return;
        }
        display_ = std::make_unique<DisplayBackEnd>(std::move(own));
        display_->PumpEvents([this](int) { error_ = "the connection to the X server broke"; });
        // Set before Start, so that the program's start-up already runs with this back end in
        // place.
        Application->Display = display_.get();
    }
    session_.Start({"/s"});
    if (!session_.Reports().empty()) {
        error_ = "start-up failed: " + session_.Reports().front().text.toStdString();
        return;
    }
    FormMain->ShowMain();
    if (display_) {
        SyncWithServer();
        ProcessEvents(); // the first drawing
    } else if (!WaitUntilExposed()) {
        error_ = "the saver's window was never exposed";
        return;
    }
    // Ticks come from the benchmark only: each one restarts the 200 ms period, so the
    // timer itself does not fire while ticks follow each other.
    FormMain->Timer1->SetEnabled(false);
    FormMain->Timer1->SetEnabled(true);
    // Counted for RunTicks, at no cost to what the tick does.
    FormMain->Timer1->OnTimer = [this, tick = FormMain->Timer1->OnTimer] {
        // The capture copied the handler before the assignment replaced it, so this calls the
        // program's own tick and not itself. Tick and the real timer both come through here and
        // both add to ticks_.
        tick();
        ++ticks_;
    };
}

QString SaverSession::FirstReport() const {
    return session_.Reports().empty() ? QString() : session_.Reports().front().text;
}

bool SaverSession::WaitUntilExposed() {
    const QDeadlineTimer deadline(kExposeTimeoutMs);
    while (!deadline.hasExpired()) {
        QApplication::processEvents();
        // The handle is null until the form has a native window, hence the check before asking for
        // exposure.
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

void SaverSession::RunTicks(int ticks) {
    // Counted from the ticks already run: with ticks_ at 3, two more end the loop at 5. The loop
    // sleeps between events, so Timer1 must be enabled.
    const int until = ticks_ + ticks;
    while (ticks_ < until)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SaverSession::SyncWithServer() const {
    xcb_connection_t* c = display_ ? display_->X11() : QtX11Connection();
    if (!c)
        return;
    // The request itself is of no interest: X handles a connection's requests in order, so its
    // reply arrives only after all earlier ones are done. XCB allocates replies with malloc, hence
    // free as the deleter.
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &free);
}
