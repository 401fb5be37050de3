#include "Application.h"

#include "CoalescedCall.h"
#include "DisplayBackEnd.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

TApplication* Application = nullptr;
THook<TApplication::MessageSink> TApplication::MessageBoxHook;

void TApplication::HandleException(const std::exception& e) {
    MessageBox(TMessageIcon::Stop, QString::fromLocal8Bit(e.what()) + QStringLiteral("."));
}

void TApplication::MessageBox(TMessageIcon icon, const QString& text) {
    if (const MessageSink& sink = MessageBoxHook.Get()) {
        sink(icon, Title, text);
        return;
    }
    if (DisplaySystem().QtShowsNoWindows()) {
        // A saver drawing by itself: no box could be seen, and none could be answered.
        std::fprintf(stderr, "%s: %s\n", Title.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(icon == TMessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    Title, text, QMessageBox::Ok, MainForm ? mainWindow_ : nullptr);
    box.exec();
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        // What the handler changed on the saver's surface is presented as it returns; on an
        // error the hold has ended before the box runs its own event loop.
        const CoalescedCall::Hold presentAfter;
        handler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

DisplayBackEnd& TApplication::DisplaySystem() {
    if (Display)
        return *Display;
    if (!qtWindows_)
        qtWindows_ = std::make_shared<DisplayBackEnd>();
    return *qtWindows_;
}

int TApplication::Run() {
    if (terminated_)
        return exitCode_;
    if (MainForm) {
        showMain_();
        DisplaySystem().MainWindowShown();
    }
    if (terminated_)
        return exitCode_; // closed as it was shown: the loop would not hear the end
    const int code = QApplication::exec();
    return exitCode_ != 0 ? exitCode_ : code;
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}
