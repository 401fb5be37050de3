#include "Application.h"

#include "CoalescedCall.h"
#include "SaverQtPlatform.h"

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
    if (QtShowsNoWindows()) {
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

int TApplication::Run() {
    if (terminated_)
        return 0;
    if (MainForm)
        showMain_();
    return QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}
