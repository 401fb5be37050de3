#pragma once
// The application object: its title, the one error reporter, the main form and the message loop.

#include "Hook.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string>

class DisplayBackEnd;
class QWidget;
class TForm;

class TApplication {
public:
    enum class TMessageIcon { Stop, Warning };
    // Receives what a message box would show, instead of showing it.
    using MessageSink =
        std::function<void(TMessageIcon icon, const QString& caption, const QString& text)>;
    static THook<MessageSink> MessageBoxHook;

    QString Title;

    // Reports a failure the way every handler's failures are reported: a modal stop box with
    // the title as caption and the message followed by ".".
    void HandleException(const std::exception& e);
    // Runs a handler; a failure ends the handler where it was raised and is reported.
    void Guard(const std::function<void()>& handler);

    // A modal box with the title as caption and an OK button.
    void MessageBox(TMessageIcon icon, const QString& text);

    // Creates the main form: the reference is set before the creation handler runs,
    // because that handler already reaches the form through it.
    template <class Form> void CreateForm(Form*& reference) {
        auto* form = new Form();
        reference = form;
        if (!MainForm) {
            MainForm = form;
            mainWindow_ = form;
            showMain_ = [form] { form->ShowMain(); };
        }
        form->RunCreate();
    }

    // Shows the main form and runs the message loop until it has closed. The exit code: 0, or
    // what Fail set.
    int Run();
    // Asks the message loop to end.
    void Terminate();
    // The program is to end with `code` (not 0) once the main form has closed.
    void Fail(int code) { exitCode_ = code; }

    // What the saver draws on, chosen once by main; null: Qt's windows.
    DisplayBackEnd* Display = nullptr;
    // That, or Qt's windows where none was handed over.
    DisplayBackEnd& DisplaySystem();

    TForm* MainForm = nullptr;

private:
    // The main form as the boxes' parent and as what Run shows, set with MainForm.
    QWidget* mainWindow_ = nullptr;
    std::function<void()> showMain_;
    bool terminated_ = false; // asked to end before the loop ran, e.g. from a message box
    int exitCode_ = 0;
    std::shared_ptr<DisplayBackEnd> qtWindows_; // made when asked for without Display
};

extern TApplication* Application;
