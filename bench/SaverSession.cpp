#include "SaverSession.h"

#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

namespace {

constexpr int kExposeTimeoutMs = 5000;

} // namespace

SaverSession::SaverSession(int speed) {
    if (!session_.Error().empty()) {
        error_ = session_.Error();
        return;
    }
    if (!session_.WriteSettings(
            {ProgramSession::SectionLine(), std::string("Speed=") + std::to_string(speed)})) {
        error_ = "cannot write the settings file";
        return;
    }
    session_.Start({"/s"});
    if (!session_.Reports().empty()) {
        error_ = "start-up failed: " + session_.Reports().front().text.toStdString();
        return;
    }
    FormMain->ShowMain();
    if (!WaitUntilExposed()) {
        error_ = "the saver's window was never exposed";
        return;
    }
    // Ticks come from the benchmark only: each one restarts the 200 ms period, so the
    // timer itself does not fire while ticks follow each other.
    FormMain->Timer1->SetEnabled(false);
    FormMain->Timer1->SetEnabled(true);
}

QString SaverSession::FirstReport() const {
    return session_.Reports().empty() ? QString() : session_.Reports().front().text;
}

bool SaverSession::WaitUntilExposed() {
    const QDeadlineTimer deadline(kExposeTimeoutMs);
    while (!deadline.hasExpired()) {
        QApplication::processEvents();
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
